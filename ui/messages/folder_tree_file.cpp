/*
 * Keeps the folder tree as a flat vector of depth and text in depth-first order. A node's parent
 * is the nearest shallower node before it, and its subtree is the run of deeper nodes after it.
 * ParentOf, SubtreeOf and FolderKeyAt rest on that order. WithStoredFolders and RepairFolderNode
 * insert only at the end of a subtree, so the order holds. FolderNameProblem keeps out names that
 * would not read back through FolderTreeText and ParseFolderTree, or whose keys would not fit a
 * record.
 */
#include "ui/messages/folder_tree_file.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include "common/globals.h"
#include "common/session_log.h"
#include "common/text_helpers.h"
#include "platform/core/file_util.h"
#include "platform/core/text_lines.h"
#include "platform/qt_text.h"
#include "storage/records.h"

std::vector<FolderNode> BuiltInFolderNodes() {
  return {{0, "Messages"},         {1, folders::kInbox},  {1, folders::kOutbox},
          {1, folders::kSent},     {1, folders::kFailed}, {1, folders::kFolders}};
}

bool ParseFolderTree(const std::string& bytes, std::vector<FolderNode>& nodes, std::string& error) {
  nodes.clear();
  // An editor may have saved the file as UTF-8 with a byte-order mark: the
  // names are read into the code page, as the messages' keys hold them.
  std::string body = bytes;
  // TakeUtf8Mark strips the mark from body and reports whether it was there. Only then is each
  // line converted, and one line the code page cannot hold fails the whole text.
  const bool utf8 = platform::TakeUtf8Mark(body);
  int lineNumber = 0;
  for (std::string line : platform::SplitLines(body)) {
    ++lineNumber;
    if (line.empty()) continue;
    if (utf8) {
      std::optional<std::string> converted = platform::Utf8ToAnsiExactly(line);
      if (!converted) {
        error = "line " + std::to_string(lineNumber) + " holds characters the code page cannot hold";
        return false;
      }
      line = std::move(*converted);
    }
    // Each leading TAB or blank is one level, so the text start is the depth. For example,
    // "\t\tWork" is depth 2 and is refused right after a depth-0 line.
    const size_t textStart = line.find_first_not_of("\t ");
    if (textStart == std::string::npos) {
      error = "line " + std::to_string(lineNumber) + " names no folder";
      return false;
    }
    const int depth = static_cast<int>(textStart);
    if (nodes.empty() ? depth != 0 : depth > nodes.back().depth + 1) {
      error = "line " + std::to_string(lineNumber) + " lies deeper than the folder before it";
      return false;
    }
    // A TAB (or another control character) within a name, which earlier
    // versions let in, reads as the blank a message's folder field holds
    // in its place, so the folder lists what is filed in it.
    nodes.push_back({depth, BlankControlChars(line.substr(textStart))});
  }
  // Only the count is checked: the first six lines are taken as the built-in nodes, whatever their
  // text.
  if (nodes.size() < static_cast<size_t>(kFirstUserNode)) {
    error = "the built-in folders are missing";
    return false;
  }
  return true;
}

std::string FolderTreeText(const std::vector<FolderNode>& nodes) {
  std::string text;
  for (const FolderNode& n : nodes) text += std::string(static_cast<size_t>(n.depth), '\t') + n.text + "\r\n";
  return text;
}

int ParentOf(const std::vector<FolderNode>& nodes, size_t index) {
  if (index >= nodes.size()) return -1;
  // Walks back to the nearest shallower node: with depths 0,1,1,2 the node at 3 has parent 2, and
  // the one at 2 has parent 0. The test i-- > 0 stops before i underflows.
  for (size_t i = index; i-- > 0;)
    if (nodes[i].depth < nodes[index].depth) return static_cast<int>(i);
  return -1;
}

std::vector<size_t> SubtreeOf(const std::vector<FolderNode>& nodes, size_t index) {
  std::vector<size_t> subtree;
  if (index >= nodes.size()) return subtree;
  subtree.push_back(index);
  for (size_t i = index + 1; i < nodes.size() && nodes[i].depth > nodes[index].depth; ++i) subtree.push_back(i);
  return subtree;
}

std::string FolderKeyAt(const std::vector<FolderNode>& nodes, size_t index) {
  switch (index) {
    case kRootNode: return "";
    case kInboxNode: return folders::kInbox;
    case kOutboxNode: return folders::kOutbox;
    case kSentNode: return folders::kSent;
    case kFailedNode: return folders::kFailed;
    default: break;
  }
  if (index >= nodes.size()) return "";
  std::string key;
  // The chain includes the root, so the root's text leads every user key: with the built-in texts,
  // Work under Folders gives "Messages/Folders/Work/".
  for (int i = static_cast<int>(index); i >= 0; i = ParentOf(nodes, static_cast<size_t>(i)))
    key = nodes[static_cast<size_t>(i)].text + "/" + key;
  return key;
}

std::vector<FolderNode> LoadFolderTree(const std::string& path) {
  if (!platform::FileExists(path)) return BuiltInFolderNodes();
  std::string bytes, error;
  std::vector<FolderNode> nodes;
  if (!platform::ReadWholeFile(path, bytes)) {
    error = "it cannot be read";
  } else if (ParseFolderTree(bytes, nodes, error)) {
    return nodes;
  }
  // The copy overwrites any earlier .ERR file; the log line mentions the copy only when it
  // succeeded.
  const bool kept = platform::CopyFileOverwrite(path, path + ".ERR");
  SessionLog(0, "Folders.DB: " + error + "; the built-in folders are shown" +
                    (kept ? ", the file is kept as Folders.DB.ERR" : ""));
  return BuiltInFolderNodes();
}

namespace {

// The names of the folders on a key's path below base ("A/B/" gives A, B);
// false for a key no node of a tree file could give.
bool PathNames(const std::string& key, const std::string& base, std::vector<std::string>& names) {
  names.clear();
  // Base "Messages/Folders/" and key "Messages/Folders/A/B/" give A then B. A key equal to base, a
  // key outside it, or one without the closing slash gives false.
  if (key.size() <= base.size() || key.compare(0, base.size(), base) != 0 || key.back() != '/') return false;
  size_t start = base.size();
  for (size_t slash = key.find('/', start); slash != std::string::npos; slash = key.find('/', start)) {
    std::string name = key.substr(start, slash - start);
    if (name.empty() || name[0] == ' ' || name[0] == '\t' || name.find_first_of("\r\n") != std::string::npos)
      return false;
    names.push_back(std::move(name));
    start = slash + 1;
  }
  return true;
}

}  // namespace

std::vector<FolderNode> WithStoredFolders(std::vector<FolderNode> nodes, const std::vector<std::string>& keys) {
  if (nodes.size() < static_cast<size_t>(kFirstUserNode)) return nodes;
  const std::string base = FolderKeyAt(nodes, kFoldersNode);
  const std::set<std::string> distinct(keys.begin(), keys.end());
  std::vector<std::string> names;
  for (const std::string& key : distinct) {
    if (!PathNames(key, base, names)) continue;
    size_t parent = kFoldersNode;
    for (const std::string& name : names) {
      const int depth = nodes[parent].depth + 1;
      size_t end = parent + 1, found = 0;
      // The scan covers the parent's whole subtree, which also finds the insertion point at its
      // end. found stays 0 as "none" because no child sits at position 0. Names compare exactly,
      // letter case included.
      for (; end < nodes.size() && nodes[end].depth >= depth; ++end)
        if (!found && nodes[end].depth == depth && nodes[end].text == name) found = end;
      if (!found) {
        nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(end), FolderNode{depth, name});
        found = end;
      }
      parent = found;
    }
  }
  return nodes;
}

std::set<std::string> NodeKeys(const std::vector<FolderNode>& nodes) {
  std::set<std::string> keys;
  for (size_t i = kRootNode + 1; i < nodes.size(); ++i) keys.insert(FolderKeyAt(nodes, i));
  return keys;
}

size_t RepairFolderNode(std::vector<FolderNode>& nodes, const std::string& name) {
  const std::vector<size_t> subtree = SubtreeOf(nodes, kFoldersNode);
  // Indexes nodes[kFoldersNode] unchecked, so nodes must hold the built-in nodes. Only direct
  // children of Folders match, by exact text.
  const int depth = nodes[kFoldersNode].depth + 1;
  for (size_t i : subtree)
    if (nodes[i].depth == depth && nodes[i].text == name) return i;
  const size_t end = subtree.back() + 1;
  nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(end), FolderNode{depth, name});
  return end;
}

bool SaveFolderTree(const std::string& path, const std::vector<FolderNode>& nodes) {
  return platform::ReplaceFileAtomically(path, FolderTreeText(nodes));
}

size_t SubFolderKeyTail(const std::vector<FolderNode>& nodes, size_t index) {
  const size_t own = FolderKeyAt(nodes, index).size();
  size_t tail = 0;
  // Own key "Messages/Folders/Work/" (22 characters) with a child Old at
  // "Messages/Folders/Work/Old/" (26) gives 4; the node itself adds 0.
  for (size_t i : SubtreeOf(nodes, index)) tail = std::max(tail, FolderKeyAt(nodes, i).size() - own);
  return tail;
}

bool FolderKeyFits(const std::string& key) { return key.size() <= static_cast<size_t>(TMessageType::kFolderSize); }

std::string FolderNameProblem(const std::vector<FolderNode>& nodes, const std::string& parentKey,
                              const std::string& name, size_t keyTail) {
  if (name.empty()) return "msgFolderNameEmpty";
  if (name.find_first_of("/\r\n") != std::string::npos) return "msgFolderNameSlash";
  if (name[0] == ' ' || name[0] == '\t') return "msgFolderNameBlank";
  // The 1 is the closing slash: under "Messages/Folders/" (17) the name Work gives a 22-character
  // key, plus keyTail for its longest sub-folder key.
  if (parentKey.size() + name.size() + 1 + keyTail > static_cast<size_t>(TMessageType::kFolderSize))
    return "msgFolderNameTooLong";
  // Every node counts, not only siblings, so a name used anywhere in the tree is refused.
  for (const FolderNode& n : nodes)
    if (SameText(n.text, name)) return "m048";
  return "";
}
