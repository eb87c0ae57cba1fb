#pragma once
// The message-folder tree and its file "Folders.DB": one line per node in
// depth-first order, the node's depth in TABs, then its text; CR LF. The
// first six nodes are the built-in ones (the root "Messages", "Inbox",
// "Outbox", "Sent", "Failed", "Folders"), recognised by position only.
// Plain data and functions: the tree widget is built from and saved to it.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

struct FolderNode {
  int depth = 0;
  std::string text;
};

// Absolute positions of the built-in nodes (a depth-first walk from the root).
inline constexpr int kRootNode = 0, kInboxNode = 1, kOutboxNode = 2, kSentNode = 3,
                     kFailedNode = 4, kFoldersNode = 5, kFirstUserNode = 6;

std::vector<FolderNode> BuiltInFolderNodes();

// Reads the file's text: leading TABs and blanks count one level each, a
// control character within a name reads as a blank (as a record stores it); a
// text that begins with a UTF-8 byte-order mark is UTF-8, read into the code
// page (a line the page cannot hold makes the text damaged). False
// with a reason for a text that no tree gives: a line more than one level
// deeper than the one before, a node without a name, fewer than the six
// built-in nodes, or a first node that is not at the top.
bool ParseFolderTree(const std::string& bytes, std::vector<FolderNode>& nodes, std::string& error);
std::string FolderTreeText(const std::vector<FolderNode>& nodes);

// The folder key of the node at position index: the fixed keys for the four
// fixed folders, nothing for the root, else the node's tree path
// ("Messages/Folders/Work/").
std::string FolderKeyAt(const std::vector<FolderNode>& nodes, size_t index);
// The position of the node's parent; -1 for a top-level node.
int ParentOf(const std::vector<FolderNode>& nodes, size_t index);
// The positions of the node and its whole subtree (it first).
std::vector<size_t> SubtreeOf(const std::vector<FolderNode>& nodes, size_t index);

// The tree of Folders.DB. A missing file gives the built-in nodes; a
// damaged or unreadable one gives them too, with a log line, and is kept as
// "Folders.DB.ERR" so that nothing the user made is lost.
std::vector<FolderNode> LoadFolderTree(const std::string& path);
// The tree with a node for each folder on the path of a key in keys (the
// folder keys of the stored messages) that lies below "Folders" and that no
// node has, as the last child of its parent: messages filed under a folder
// a lost or older Folders.DB lacks stay within reach. Keys that no tree
// file could give (an empty name, one beginning with a blank) add nothing.
std::vector<FolderNode> WithStoredFolders(std::vector<FolderNode> nodes, const std::vector<std::string>& keys);
// The folder keys the nodes give (the root gives none): a message filed
// under any other key is listed by no node.
std::set<std::string> NodeKeys(const std::vector<FolderNode>& nodes);
// The position of the child of "Folders" named name (exact text), added as
// its last child when there is none: the folder that takes in messages filed
// under keys no node gives.
size_t RepairFolderNode(std::vector<FolderNode>& nodes, const std::string& name);
// Writes the tree in one atomic replace; false when it could not.
bool SaveFolderTree(const std::string& path, const std::vector<FolderNode>& nodes);

// A message's folder field holds at most this many characters: a longer key
// would be cut when stored, and no node would list the message.
bool FolderKeyFits(const std::string& key);
// How much longer than the node's own key the longest key of its sub-tree
// is (0 without sub-folders).
size_t SubFolderKeyTail(const std::vector<FolderNode>& nodes, size_t index);

// Why a name cannot be a folder's name under the folder with parentKey, as a
// message key; "" when it can. Refused: an empty name, one holding "/" (it
// would split the key) or a line break, one beginning with a blank or TAB
// (read back as depth), a name that makes the folder's key, or with keyTail
// (the SubFolderKeyTail of a folder being renamed) any key of its
// sub-folders, longer than a record's folder field, and a name any node of
// the tree has already, letter case ignored ("m048"; the node being renamed
// counts too).
std::string FolderNameProblem(const std::vector<FolderNode>& nodes, const std::string& parentKey,
                              const std::string& name, size_t keyTail = 0);
