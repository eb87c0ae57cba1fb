// The folder name dialog: a name that cannot be a folder's keeps it open
// with a box saying why; a good one closes it. New folders count on from
// "New".
#include "tests/ui/messages/messages_fixture.h"

namespace {

TEST_F(MessagesTabTest, NameDialogRefusesNamesThatCannotBeFoldersAndStaysOpen) {
  WriteUserFolders();
  Tab();
  SelectNode(6);  // Work
  struct Case {
    std::string name, box;
  } cases[] = {
      {"", "Please type a name for the folder."},
      {"a/b", "A folder name cannot contain \"/\"."},
      {" lead", "A folder name cannot begin with a blank."},
      {"\tlead", "A folder name cannot begin with a blank."},
      {std::string(240, 'x'), "The folder name is too long for this place in the tree."},
      {"work", "A folder with this name already exists."},
      {"HOME", "A folder with this name already exists."},
  };
  std::vector<std::string> names;
  for (const Case& c : cases) names.push_back(c.name);
  AnswerNameDialog(Tab().fGetNewFolder, names);
  Tab().pmRenameClick();  // every name refused: Cancel at the end
  ASSERT_EQ(Boxes().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Boxes()[i], cases[i].box) << i;
  EXPECT_EQ(ui_.calls[0].caption, "Error");
  EXPECT_EQ(platform::QStringToAnsi(Node(6)->text(0)), "Work");
  // The name box keeps its last text; a good name is taken.
  EXPECT_EQ(platform::QStringToAnsi(Tab().fGetNewFolder->tbFolderName->text()), "HOME");
  AnswerNameDialog(Tab().fGetNewFolder, {"Jobs"});
  Tab().pmRenameClick();
  EXPECT_EQ(platform::QStringToAnsi(Node(6)->text(0)), "Jobs");
}

TEST_F(MessagesTabTest, NoNameMakesAnyKeyLongerThanTheStoreHoldsSubFoldersIncluded) {
  Tab();
  SelectNode(kFoldersNode);
  Tab().pmNew->trigger();  // New
  SelectNode(6);
  Tab().pmNew->trigger();  // New(1) below it
  SelectNode(7);
  const std::string inner(200, 'i');
  AnswerNameDialog(Tab().fGetNewFolder, {inner});
  Tab().pmRename->trigger();
  const std::string id = Add("20261217100000", "Sent", msSent);
  const std::string later = Add("20261217100001", "Sent", msSent);
  SelectNode(kSentNode);
  SelectRows({id});
  Tab().twMainSelectionDragDrop(Node(7));
  // Renaming New: 37 letters would make the sub-folder's key 256
  // characters, 36 make it the longest the store holds.
  SelectNode(6);
  AnswerNameDialog(Tab().fGetNewFolder, {std::string(60, 'o'), std::string(37, 'o'), std::string(36, 'o')});
  Tab().pmRename->trigger();
  EXPECT_EQ(Boxes(), (std::vector<std::string>(2, "The folder name is too long for this place in the tree.")));
  const std::string longest = "Messages/Folders/" + std::string(36, 'o') + "/" + inner + "/";
  ASSERT_EQ(longest.size(), static_cast<size_t>(TMessageType::kFolderSize));
  EXPECT_EQ(Stored(id).Folder, longest);
  SelectNode(7);
  EXPECT_EQ(RowIds(), std::vector<std::string>{id});
  // Later drops into it keep the whole key.
  SelectNode(kSentNode);
  SelectRows({later});
  Tab().twMainSelectionDragDrop(Node(7));
  SelectNode(7);
  EXPECT_EQ(RowIds(), (std::vector<std::string>{later, id}));
  // No new folder fits below it.
  Tab().pmNew->trigger();
  EXPECT_EQ(Boxes().back(), "The folder name is too long for this place in the tree.");
  EXPECT_EQ(Tab().twMainSelection->Nodes().size(), 8u);
}

TEST_F(MessagesTabTest, NewFoldersAreNamedNewThenNumberedUnderTheSelectedNode) {
  WriteUserFolders();
  Tab();
  SelectNode(6);
  Tab().pmNewClick();
  Tab().pmNewClick();
  const std::vector<FolderNode> nodes = Tab().twMainSelection->Nodes();
  EXPECT_EQ(FolderKeyAt(nodes, 9), "Messages/Folders/Work/New/");
  EXPECT_EQ(FolderKeyAt(nodes, 10), "Messages/Folders/Work/New(1)/");
  // A node "new" in lower case does not block "New".
  Tab().twMainSelection->ItemAt(9)->setText(0, "new");
  Tab().twMainSelection->ItemAt(10)->setText(0, "x");
  SelectNode(kFoldersNode);
  Tab().pmNewClick();
  EXPECT_EQ(Tab().twMainSelection->Nodes().back().text, "New");
}

}  // namespace
