/*
 * Builds nodes inside a deque, where appending never moves earlier ones.
 */
#include "TreeSet.h"

TreeNode* TreeSet::make(Node* node) { return &store.emplace_back(node); }
