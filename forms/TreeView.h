// The tree view over the platform's control, with its collection of nodes.
// Nodes are numbered from 1 in the order they were added (Index); they are
// kept by the control object and handed to the window when it is made.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/Controls.h"

namespace forms {

class TreeView;

class Node {
 public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  TreeView& Tree() const { return tree_; }
  const std::wstring& Key() const { return key_; }
  const std::wstring& Text() const { return text_; }
  void SetText(const std::wstring& text);
  // Its number in the tree's collection, from 1.
  int Index() const { return index_; }
  Node* Parent() const { return parent_; }
  // The first child, the next and previous sibling, the top of its branch;
  // nullptr when there is none.
  Node* Child() const { return children_.empty() ? nullptr : children_.front(); }
  Node* Next() const;
  Node* Previous() const;
  Node* Root() const;
  int Children() const { return static_cast<int>(children_.size()); }
  bool Expanded() const;
  void SetExpanded(bool value);
  bool Checked() const;
  void SetChecked(bool value);
  // Shown, that is, no branch above it is collapsed.
  bool Visible() const;
  bool Selected() const;
  void SetSelected(bool value);
  // Expands the branches above it and scrolls it into view.
  void EnsureVisible();
  HTREEITEM Handle() const { return item_; }

 private:
  friend class TreeView;
  Node(TreeView& tree, Node* parent, std::wstring key, std::wstring text)
      : tree_(tree), key_(std::move(key)), text_(std::move(text)), parent_(parent) {}
  const std::vector<Node*>& Siblings() const;
  TreeView& tree_;
  std::wstring key_, text_;
  Node* parent_;
  std::vector<Node*> children_;
  int index_ = 0;
  HTREEITEM item_ = nullptr;
  bool checked_ = false, expanded_ = false;
};

class TreeView : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "TreeView"; }

  // Tick boxes before the nodes (before the window is made).
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool value) { checkboxes_ = value; }

  // The Nodes collection.
  // A new node as the last child of parent (nullptr: at the top level);
  // nullptr when the key is taken.
  Node* AddNode(Node* parent, const std::wstring& key, const std::wstring& text);
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  // By number from 1, or by key; nullptr when there is none.
  Node* NodeAt(int index) const;
  Node* NodeByKey(const std::wstring& key) const;
  // Removes a node with its branch.
  void RemoveNode(Node* node);
  void ClearNodes();
  // The top-level nodes in order.
  const std::vector<Node*>& Roots() const { return roots_; }

  Node* SelectedItem() const;
  void SetSelectedItem(Node* node);
  // The node of a platform item.
  Node* FromItem(HTREEITEM item) const;

  // The user clicked a node; the user ticked or unticked one.
  std::function<void(Node&)> NodeClick;
  std::function<void(Node&)> NodeCheck;

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  bool OnNotify(NMHDR& hdr, LRESULT& result) override;

 private:
  friend class Node;
  void InsertItem(Node& node);
  void Renumber();
  void WatchCheck(Node* node);
  static void CALLBACK CheckTimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time);
  static constexpr UINT_PTR kCheckTimer = 0x7E01;
  Node* pendingCheck_ = nullptr;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Node*> roots_;
  std::map<std::wstring, Node*> keys_;  // by the key in upper case
  bool checkboxes_ = false;
};

}  // namespace forms
