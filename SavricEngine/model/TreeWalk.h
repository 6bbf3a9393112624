#pragma once

#include "model/Node.h"

#include <cstddef>
#include <vector>

namespace Quenmar::Savric {

// What a tree walk does after entering a node.
enum class WalkStep {
    Descend, // visit the node's children
    Skip,    // leave the node without visiting its children
    Stop     // end the walk at once
};

// Depth-first walk of a node's subtree without recursion, so that maps of any
// depth walk with a constant amount of machine stack. The first frames live in
// the walk itself; deeper chains spill into the heap.
//
// enter(Node*, int nLevel) runs before a node's children and answers a WalkStep;
// leave(Node*, int nLevel) runs after them (also for a skipped node, never after
// Stop). nLevel is 0 for the top node. Children are re-read by index at every
// step, so a callback may append children without invalidating the walk.
// Answers false when the walk was stopped.
template <typename Enter, typename Leave> bool WalkTree(Node* pTop, Enter&& enter, Leave&& leave)
{
    struct Frame {
        Node* pNode;
        std::size_t nNext;
    };
    constexpr std::size_t nInlineFrames = 32;
    Frame inlineFrames[nInlineFrames];
    std::vector<Frame> deepFrames;
    std::size_t nDepth = 0;

    auto push = [&](Node* pNode) {
        if (nDepth < nInlineFrames)
            inlineFrames[nDepth] = Frame{pNode, 0};
        else
            deepFrames.push_back(Frame{pNode, 0});
        ++nDepth;
    };
    auto top = [&]() -> Frame& { return nDepth <= nInlineFrames ? inlineFrames[nDepth - 1] : deepFrames.back(); };
    auto pop = [&]() {
        if (nDepth > nInlineFrames)
            deepFrames.pop_back();
        --nDepth;
    };

    switch (enter(pTop, 0)) {
    case WalkStep::Stop:
        return false;
    case WalkStep::Skip:
        leave(pTop, 0);
        return true;
    case WalkStep::Descend:
        push(pTop);
        break;
    }
    while (nDepth > 0) {
        Frame& frame = top();
        const Node::NodeList& children = frame.pNode->Children();
        if (frame.nNext < children.size()) {
            Node* pChild = children[frame.nNext++];
            const int nLevel = static_cast<int>(nDepth);
            const WalkStep step = enter(pChild, nLevel);
            if (step == WalkStep::Stop)
                return false;
            if (step == WalkStep::Descend)
                push(pChild);
            else
                leave(pChild, nLevel);
        } else {
            Node* pNode = frame.pNode;
            pop();
            leave(pNode, static_cast<int>(nDepth));
        }
    }
    return true;
}

// The same walk with nothing to do after a node's children.
template <typename Enter> bool WalkTree(Node* pTop, Enter&& enter)
{
    return WalkTree(pTop, enter, [](Node*, int) {});
}

} // namespace Quenmar::Savric
