// The folder tree's file: TAB depth and CR LF both ways, keys by position,
// a damaged file kept aside while the built-in folders are shown, and the
// names a folder may take.
#include <gtest/gtest.h>

#include "common/globals.h"
#include "platform/core/file_util.h"
#include "tests/support/test_support.h"
#include "ui/messages/folder_tree_file.h"

namespace {

// Work, 2026 and Q1 each go one level deeper, and Home returns to Work's depth. After the built-in
// nodes they sit at positions 6 to 9, the numbers the tests below use.
std::vector<FolderNode> WithUserFolders() {
  std::vector<FolderNode> nodes = BuiltInFolderNodes();
  nodes.push_back({2, "Work"});
  nodes.push_back({3, "2026"});
  nodes.push_back({4, "Q1"});
  nodes.push_back({2, "Home"});
  return nodes;
}

TEST(FolderTreeFile, RoundTripAndKeys) {
  const std::vector<FolderNode> nodes = WithUserFolders();
  const std::string text = FolderTreeText(nodes);
  // Each level below the root is written as one TAB, and every line ends in CR LF: "Messages\r\n"
  // is 10 characters and "\tInbox\r\n" is 8.
  EXPECT_EQ(text.substr(0, 18), "Messages\r\n\tInbox\r\n");
  // Q1 is at depth 4, so it is written with four TABs.
  EXPECT_NE(text.find("\r\n\t\t\t\tQ1\r\n"), std::string::npos);
  std::vector<FolderNode> read;
  std::string error;
  ASSERT_TRUE(ParseFolderTree(text, read, error)) << error;
  ASSERT_EQ(read.size(), nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(read[i].depth, nodes[i].depth);
    EXPECT_EQ(read[i].text, nodes[i].text);
  }
  // The root gives an empty key and a fixed folder gives its bare name. A node under Folders gives
  // the path of node texts, each ending in "/".
  EXPECT_EQ(FolderKeyAt(read, kRootNode), "");
  EXPECT_EQ(FolderKeyAt(read, kSentNode), "Sent");
  EXPECT_EQ(FolderKeyAt(read, kFoldersNode), "Messages/Folders/");
  EXPECT_EQ(FolderKeyAt(read, 8), "Messages/Folders/Work/2026/Q1/");
  EXPECT_EQ(FolderKeyAt(read, 9), "Messages/Folders/Home/");
  // Work's subtree is 6, 7 and 8; it ends where Home comes back to depth 2.
  EXPECT_EQ(SubtreeOf(read, 6), (std::vector<size_t>{6, 7, 8}));
  EXPECT_EQ(ParentOf(read, 9), kFoldersNode);
}

TEST(FolderTreeFile, PositionsNotTextsMakeTheFixedFolders) {
  std::vector<FolderNode> nodes;
  std::string error;
  // Lines indented by spaces and ending in LF alone are read as well. Eingang sits where Inbox
  // belongs, so its key is still "Inbox".
  ASSERT_TRUE(ParseFolderTree("Post\n Eingang\n Ausgang\n Gesendet\n Fehler\n Ordner\n  Arbeit\n", nodes, error));
  EXPECT_EQ(FolderKeyAt(nodes, kInboxNode), "Inbox");
  EXPECT_EQ(FolderKeyAt(nodes, 6), "Post/Ordner/Arbeit/");
}

// Each damaged file must leave only the built-in nodes, a copy in Folders.DB.ERR and the file
// itself unchanged.
TEST(FolderTreeFile, DamagedFileIsKeptAsideAndTheBuiltInFoldersShown) {
  testsupport::TempDir home;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a jump of two levels", "Messages\r\n\tInbox\r\n\t\t\tDeep\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n"},
      {"too few folders", "Messages\r\n\tInbox\r\n"},
      {"a nameless line", "Messages\r\n\t\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n\tInbox\r\n"},
      {"UTF-8 the code page cannot hold",
       "\xEF\xBB\xBFMessages\r\n\tInbox\r\n\tOutbox\r\n\tSent\r\n\tFailed\r\n\tFolders\r\n\t\t\xE2\x82\xAC\xE6\x97\xA5\r\n"},
  };
  for (const Case& c : cases) {
    home.Write("Folders.DB", c.bytes);
    // The earlier case's copy is removed, so each check sees the copy made by this load.
    platform::RemoveFile(home.File("Folders.DB.ERR"));
    const std::vector<FolderNode> nodes = LoadFolderTree(home.File("Folders.DB"));
    EXPECT_EQ(nodes.size(), BuiltInFolderNodes().size()) << c.what;
    EXPECT_EQ(home.Read("Folders.DB.ERR"), c.bytes) << c.what;
    EXPECT_EQ(home.Read("Folders.DB"), c.bytes) << c.what;  // nothing is lost until the tree is saved
  }
  EXPECT_NE(home.Read("SESSION.LOG").find("Folders.DB: "), std::string::npos);

  // A save replaces the damaged file, and the next load keeps all ten nodes.
  ASSERT_TRUE(SaveFolderTree(home.File("Folders.DB"), WithUserFolders()));
  EXPECT_EQ(LoadFolderTree(home.File("Folders.DB")).size(), WithUserFolders().size());
}

// A problem comes back as a message key; an acceptable name gives an empty string.
TEST(FolderTreeFile, FolderNames) {
  const std::vector<FolderNode> nodes = WithUserFolders();
  const std::string parent = "Messages/Folders/";
  // A key is the parent, then the name, then "/". So 238 x's make a 256-character key and are
  // refused, while 237 make 255 and pass.
  struct Case {
    std::string name, problem;
  } cases[] = {
      {"Travel", ""},
      {"", "msgFolderNameEmpty"},
      {"a/b", "msgFolderNameSlash"},
      {" lead", "msgFolderNameBlank"},
      {"\tlead", "msgFolderNameBlank"},
      {"work", "m048"},  // any node, letter case ignored
      {"SENT", "m048"},
      {std::string(255 - parent.size(), 'x'), "msgFolderNameTooLong"},
      {std::string(254 - parent.size(), 'x'), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderNameProblem(nodes, parent, c.name), c.problem) << c.name;
}

}  // namespace
