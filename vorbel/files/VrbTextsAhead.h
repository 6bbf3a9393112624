#pragma once

#include "files/XmlTagReader.h"
#include "layout/Layout.h"
#include "style/Style.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace Quenmar::Savric {
class Node;
} // namespace Quenmar::Savric

// Hands the measurer the texts of the node elements the .vrb parser has read
// ahead of those being built, in the fonts they will get, so that it can
// measure them together (on several threads): shaping texts one by one is
// most of opening a large map. The fonts come from the node element's or its
// run elements' format, over the font the last node made on the same level
// got; a wrong guess costs only the measuring it was meant to save.
class VrbTextsAhead : public XmlTagReader::IAhead {
public:
    // bRuns, bNodeFormat: the file's version has run elements, and formats
    // on node elements whose text is one run.
    VrbTextsAhead(Quenmar::Savric::IBounds* pBounds, bool bRuns, bool bNodeFormat);

    // A node was made for a node element nDepth elements below the map's
    // top-level ones, before its content went in: its font is its level's.
    void Made(const Quenmar::Savric::Node* pNode, std::size_t nDepth);

    // The watching starts with so many node elements open (those whose start
    // tags were read), the innermost one's text unknown.
    void OpenNodes(std::size_t nOpen);

    void See(std::span<const XmlTagReader::Tag> tags) override;
    void SeenAll() override;

private:
    // The node element whose text is being followed.
    struct Pending {
        bool bOpen = false;
        std::size_t nDepth = 0;
        QString qstrText;
        std::optional<Quenmar::Savric::FontSpec> base; // its level's font, if known
        std::optional<Quenmar::Savric::FontSpec> format;
        bool bRuns = false;
        qsizetype nRunEnd = 0;
    };

    void StartNode(const XmlTagReader::Tag& tag);
    void AddRun(const XmlTagReader::Tag& tag);
    void EndNode();
    std::optional<Quenmar::Savric::FontSpec> LevelFont(std::size_t nDepth) const;
    static Quenmar::Savric::FontSpec Unknown();
    void Add(const QString& qstrText, const Quenmar::Savric::FontSpec& font);

    Quenmar::Savric::IBounds* pBounds_;
    bool bRuns_;
    bool bNodeFormat_;
    std::vector<std::optional<Quenmar::Savric::FontSpec>> levelFonts_;
    // The elements open where the tags seen so far end: whether each is a node.
    std::vector<bool> open_;
    std::size_t nOpenNodes_ = 0;
    Pending pending_;
    std::vector<Quenmar::Savric::TextInFont> texts_;
};
