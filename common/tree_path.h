#pragma once
// The folder key of a node of the message-folder tree: the texts of the root
// down to the node, each followed by "/" ("Messages/Folders/Mine/"); empty
// for no node. Written against any tree: text(node) gives a node's ANSI text,
// parent(node) its parent or null, so the widgets and the tests share it.
#include <string>
#include <vector>

template <typename Node, typename TextOf, typename ParentOf>
std::string GetTreeNodePath(const Node* node, TextOf text, ParentOf parent) {
  std::vector<std::string> texts;
  for (const Node* n = node; n; n = parent(n)) texts.push_back(text(n));
  std::string path;
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) path += *it + "/";
  return path;
}
