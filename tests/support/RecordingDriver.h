#pragma once

#include "painter/Painter.h"

#include <string>
#include <vector>

namespace Quenmar::Savric::Support {

// A painter driver that records every call with its arguments, in order. The
// answers of BeginGlyph and BeginConnector can be switched off to see what the
// painter does without them.
class RecordingDriver : public PainterDriver {
public:
    struct Call {
        std::string operation;
        const void* pFirst;  // the glyph, node or connector the call is about
        const void* pSecond; // the second pointer argument, or null

        bool operator==(const Call& other) const
        {
            return operation == other.operation && pFirst == other.pFirst && pSecond == other.pSecond;
        }
    };

    Node* PickNode(int, int, Node* pNode) override { return Record("PickNode", pNode), nullptr; }
    ISelectable* PickGlyph(int, int) override { return Record("PickGlyph", nullptr), nullptr; }
    bool BeginGlyph(Glyph* pGlyph) override { return Record("BeginGlyph", pGlyph), bBeginGlyph_; }
    void EndGlyph(Glyph* pGlyph) override { Record("EndGlyph", pGlyph); }
    bool BeginConnector(Connector* pConnector) override
    {
        return Record("BeginConnector", pConnector), bBeginConnector_;
    }
    void EndConnector(Connector* pConnector) override { Record("EndConnector", pConnector); }
    void DrawNodeFrame(Node* pNode) override { Record("DrawNodeFrame", pNode); }
    void DrawActiveMark(Node* pNode) override { Record("DrawActiveMark", pNode); }
    void DrawSelectionMark(Node* pNode) override { Record("DrawSelectionMark", pNode); }
    void DrawElbowConnector(Node* pNode, Connector* pConnector) override
    {
        Record("DrawElbowConnector", pNode, pConnector);
    }
    void DrawCurveConnector(Node* pNode, Connector* pConnector) override
    {
        Record("DrawCurveConnector", pNode, pConnector);
    }
    void DrawCharacter(Glyph* pGlyph, Character* pChar) override { Record("DrawCharacter", pGlyph, pChar); }
    void DrawImage(Glyph* pGlyph, Image* pImage) override { Record("DrawImage", pGlyph, pImage); }
    void DrawFolder(Node* pNode, Folder* pFolder) override { Record("DrawFolder", pNode, pFolder); }
    void DrawCaret(Glyph* pGlyph, GlyphContent* pCaret) override { Record("DrawCaret", pGlyph, pCaret); }

    void SetBeginGlyph(bool bAnswer) { bBeginGlyph_ = bAnswer; }
    void SetBeginConnector(bool bAnswer) { bBeginConnector_ = bAnswer; }

    const std::vector<Call>& Calls() const { return calls_; }
    // The operation names only, in order.
    std::vector<std::string> Operations() const
    {
        std::vector<std::string> result;
        for (const Call& call : calls_)
            result.push_back(call.operation);
        return result;
    }
    // The calls about one object (first argument), in order.
    std::vector<std::string> OperationsOn(const void* pObject) const
    {
        std::vector<std::string> result;
        for (const Call& call : calls_)
            if (call.pFirst == pObject)
                result.push_back(call.operation);
        return result;
    }
    void Clear() { calls_.clear(); }

private:
    void Record(const char* pszOperation, const void* pFirst, const void* pSecond = nullptr)
    {
        calls_.push_back({pszOperation, pFirst, pSecond});
    }

    std::vector<Call> calls_;
    bool bBeginGlyph_ = true;
    bool bBeginConnector_ = true;
};

} // namespace Quenmar::Savric::Support
