/*
 * Keeps a tree of Node objects owned by the TreeView and mirrors them into the platform's tree
 * control. Each node stores its text, check and expansion state until it has an item handle, and
 * reads or writes the window once it has one. Each item's lParam points back at its Node, and
 * FromItem uses that to map items back to nodes. Tick changes made by the user are confirmed by a
 * zero-delay timer that compares the item's state with the stored state and raises NodeCheck only
 * when they differ. Removing nodes renumbers the rest, so Index always runs from 1 upward.
 */
#include "forms/TreeView.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "rt/Text.h"

namespace forms {

// ---- Node -----------------------------------------------------------------

const std::vector<Node*>& Node::Siblings() const { return parent_ ? parent_->children_ : tree_.roots_; }

Node* Node::Next() const {
  // A top-level node's siblings are the tree's roots; the search through them is linear.
  const auto& list = Siblings();
  auto it = std::find(list.begin(), list.end(), this);
  // Null both for the last sibling and for a node that is not found in the list.
  return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
}

Node* Node::Previous() const {
  const auto& list = Siblings();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() || it == list.begin() ? nullptr : *(it - 1);
}

Node* Node::Root() const {
  // Walks parent links up to the top-level node; a top-level node returns itself.
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  return const_cast<Node*>(node);
}

void Node::SetText(const std::wstring& text) {
  text_ = text;
  // Before the window is made, only the stored text changes, and InsertItem picks it up later.
  if (!item_) return;
  std::string ansi = rt::ToAnsi(text);
  TVITEMA tvi{};
  tvi.mask = TVIF_TEXT;
  tvi.hItem = item_;
  tvi.pszText = ansi.data();
  ::SendMessageA(tree_.hWnd(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

bool Node::Expanded() const {
  if (!item_) return expanded_;
  // With a window, the item's real state wins over the stored flag, so a branch the user opened or
  // closed reads correctly.
  return (::SendMessageA(tree_.hWnd(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item_), TVIS_EXPANDED) &
          TVIS_EXPANDED) != 0;
}

void Node::SetExpanded(bool value) {
  expanded_ = value;
  if (item_)
    ::SendMessageA(tree_.hWnd(), TVM_EXPAND, value ? TVE_EXPAND : TVE_COLLAPSE,
                   reinterpret_cast<LPARAM>(item_));
}

bool Node::Checked() const {
  if (!item_) return checked_;
  // Only the state-image bits are compared, so any other state image reads as unticked.
  return (::SendMessageA(tree_.hWnd(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item_),
                         TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) == kCheckedStateImage;
}

void Node::SetChecked(bool value) {
  checked_ = value;  // a tick set by the program is no click of the user's
  // The stored flag is still set when there is no window or no check boxes, and InsertItem uses it
  // if the window is made later.
  if (!item_ || !tree_.checkboxes_) return;
  TVITEMA tvi{};
  tvi.mask = TVIF_STATE;
  tvi.hItem = item_;
  tvi.stateMask = TVIS_STATEIMAGEMASK;
  tvi.state = value ? kCheckedStateImage : kUncheckedStateImage;
  ::SendMessageA(tree_.hWnd(), TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
}

bool Node::Visible() const {
  for (Node* up = parent_; up; up = up->parent_)
    if (!up->Expanded()) return false;
  return true;
}

// Before the window exists, SelectedItem is null, so no node reads as selected.
bool Node::Selected() const { return tree_.SelectedItem() == this; }

void Node::SetSelected(bool value) {
  // Clearing the selection of a node that is not selected leaves the tree's selection alone.
  if (value) tree_.SetSelectedItem(this);
  else if (Selected()) tree_.SetSelectedItem(nullptr);
}

void Node::EnsureVisible() {
  // The stored flags are set as well, so that a window made later opens these branches.
  for (Node* up = parent_; up; up = up->parent_) up->expanded_ = true;
  if (item_) ::SendMessageA(tree_.hWnd(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item_));
}

// ---- TreeView -------------------------------------------------------------

bool TreeView::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  DWORD style = CommonStyle() | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                TVS_SHOWSELALWAYS | (checkboxes_ ? TVS_CHECKBOXES : 0);
  if (!CreateSystemWindow(WC_TREEVIEWA, WS_EX_CLIENTEDGE, style, L"", px, parent, id)) return false;
  // Items are inserted in nodes_ order, which puts each parent's item in place before its children
  // need it as hParent.
  for (auto& node : nodes_) InsertItem(*node);  // parents were always added before their children
  // Expansion comes after every item is in, so each branch already has its children when it is
  // opened.
  for (auto& node : nodes_)
    if (node->expanded_) node->SetExpanded(true);
  return true;
}

void TreeView::InsertItem(Node& node) {
  std::string ansi = rt::ToAnsi(node.text_);
  TVINSERTSTRUCTA tis{};
  tis.hParent = node.parent_ ? node.parent_->item_ : TVI_ROOT;
  tis.hInsertAfter = TVI_LAST;
  // The state is sent only when the tree has check boxes, which gives each item its stored tick.
  tis.item.mask = TVIF_TEXT | TVIF_PARAM | (checkboxes_ ? TVIF_STATE : 0);
  tis.item.pszText = ansi.data();
  // The back pointer that FromItem reads; it stays valid because the Node is owned through
  // unique_ptr and does not move.
  tis.item.lParam = reinterpret_cast<LPARAM>(&node);
  tis.item.stateMask = TVIS_STATEIMAGEMASK;
  tis.item.state = node.checked_ ? kCheckedStateImage : kUncheckedStateImage;
  node.item_ = reinterpret_cast<HTREEITEM>(
      ::SendMessageA(hWnd(), TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tis)));
}

Node* TreeView::AddNode(Node* parent, const std::wstring& key, const std::wstring& text) {
  // Only a key that is not empty is checked for duplicates; empty keys are always allowed and
  // never indexed.
  if (!key.empty() && NodeByKey(key)) return nullptr;
  std::unique_ptr<Node> made(new Node(*this, parent, key, text));
  Node* node = made.get();
  nodes_.push_back(std::move(made));
  // Read after push_back, so the first node gets 1, matching NodeAt's numbering.
  node->index_ = static_cast<int>(nodes_.size());
  (parent ? parent->children_ : roots_).push_back(node);
  // Stored in upper case so that NodeByKey finds it whatever the letter case of the query.
  if (!key.empty()) keys_[rt::UCase(key)] = node;
  if (hWnd()) InsertItem(*node);
  return node;
}

Node* TreeView::NodeAt(int index) const {
  // Example: with 3 nodes, index 3 maps to nodes_[2], and 0 or 4 returns nullptr.
  return index >= 1 && index <= NodeCount() ? nodes_[static_cast<size_t>(index - 1)].get() : nullptr;
}

Node* TreeView::NodeByKey(const std::wstring& key) const {
  auto it = keys_.find(rt::UCase(key));
  return it == keys_.end() ? nullptr : it->second;
}

void TreeView::RemoveNode(Node* node) {
  // Children go first, last one first, so each recursive call removes a leaf and the list shrinks
  // from the back.
  if (!node || &node->tree_ != this) return;
  while (!node->children_.empty()) RemoveNode(node->children_.back());
  // Cleared so that a pending timer never reads a node that is about to be destroyed.
  if (pendingCheck_ == node) pendingCheck_ = nullptr;
  if (node->item_ && hWnd()) ::SendMessageA(hWnd(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node->item_));
  if (!node->key_.empty()) keys_.erase(rt::UCase(node->key_));
  auto& siblings = node->parent_ ? node->parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  // Erasing the unique_ptr destroys the Node, so any pointer the caller still holds dangles
  // afterwards.
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [node](auto& n) { return n.get() == node; }),
               nodes_.end());
  // Example: removing node 2, whose only child is node 4, from 5 nodes leaves the old 1, 3 and 5
  // renumbered as 1, 2 and 3.
  Renumber();
}

void TreeView::ClearNodes() {
  pendingCheck_ = nullptr;
  // Deleting TVI_ROOT removes every item in one message.
  if (hWnd()) ::SendMessageA(hWnd(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  roots_.clear();
  keys_.clear();
  nodes_.clear();
}

void TreeView::Renumber() {
  for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->index_ = static_cast<int>(i + 1);
}

Node* TreeView::FromItem(HTREEITEM item) const {
  if (!item || !hWnd()) return nullptr;
  TVITEMA tvi{};
  tvi.mask = TVIF_PARAM;
  tvi.hItem = item;
  // A failed lookup gives nullptr rather than an lParam that was never read.
  if (!::SendMessageA(hWnd(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi))) return nullptr;
  return reinterpret_cast<Node*>(tvi.lParam);
}

Node* TreeView::SelectedItem() const {
  if (!hWnd()) return nullptr;
  // TVGN_CARET is the selected item; a tree with no selection maps through FromItem to nullptr.
  return FromItem(reinterpret_cast<HTREEITEM>(::SendMessageA(hWnd(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

void TreeView::SetSelectedItem(Node* node) {
  if (hWnd())
    ::SendMessageA(hWnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node ? node->item_ : nullptr));
}

// The platform changes a tick only after it has reported the click or key;
// a zero timer on the tree's window looks at the node once that is done.
void TreeView::WatchCheck(Node* node) {
  // With no check boxes there is no tick to watch, so no timer is started.
  if (!node || !checkboxes_) return;
  pendingCheck_ = node;
  ::SetTimer(hWnd(), kCheckTimer, 0, &TreeView::CheckTimerProc);
}

// Killed first, so the timer runs only once per WatchCheck; the same timer id on the same window
// means a second WatchCheck before it fires replaces the first.
void CALLBACK TreeView::CheckTimerProc(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(hwnd, id);
  auto* tree = dynamic_cast<TreeView*>(Window::FromHandle(hwnd));
  if (!tree) return;
  // Taking and clearing the pending node together leaves nothing for a later tick of the timer to
  // repeat.
  Node* node = std::exchange(tree->pendingCheck_, nullptr);
  if (!node) return;
  bool checked = node->Checked();
  // A click that left the tick unchanged, or a change already recorded by SetChecked, raises no
  // event.
  if (checked == node->checked_) return;
  node->checked_ = checked;
  if (tree->NodeCheck) tree->NodeCheck(*node);
}

bool TreeView::OnNotify(NMHDR& hdr, LRESULT& result) {
  // false is returned on every path, so the window's default handling still runs.
  result = 0;
  if (hdr.code == TVN_KEYDOWN) {
    // The space key toggles the tick of the selected node, so it is watched just as a click on the
    // box is.
    if (reinterpret_cast<NMTVKEYDOWN&>(hdr).wVKey == VK_SPACE) WatchCheck(SelectedItem());
    return false;
  }
  if (hdr.code != NM_CLICK) return false;
  TVHITTESTINFO hit{};
  // Screen coordinates of the message that caused the click, converted to client coordinates for
  // the hit test.
  DWORD pos = ::GetMessagePos();
  hit.pt = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  ::ScreenToClient(hWnd(), &hit.pt);
  ::SendMessageA(hWnd(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  Node* node = FromItem(hit.hItem);
  if (!node) return false;
  // A click on the state icon is a tick change, not a node click, so NodeClick is not raised for
  // it.
  if (hit.flags & TVHT_ONITEMSTATEICON)
    WatchCheck(node);
  else if ((hit.flags & TVHT_ONITEM) && NodeClick)
    NodeClick(*node);
  return false;
}

}  // namespace forms
