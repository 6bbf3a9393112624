#pragma once

#include "base/Types.h"
#include "formats/Outline.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

// Reads the blocks of a Markdown text into an outline: headings nest by
// level, list items by indentation under the heading before them, other
// paragraphs become entries of their own under what they stand in, and a
// fenced code block is one entry holding its lines as they are.
class MarkdownReader {
public:
    explicit MarkdownReader(OutlineTree& tree) : tree_(tree) {}
    void Read(const WString& strText);

private:
    void ReadLine(const WString& strLine);
    void ContinueFence(const WString& strLine);
    void Heading(int nLevel, const WString& strText);
    void Item(std::size_t nIndent, std::size_t nContent, const WString& strText);
    void TextLine(std::size_t nIndent, const WString& strText);
    void Open(std::size_t nEntry, bool bParagraph);
    void AppendLine(const WString& strText);
    std::size_t HeadingParent() const { return vHeadings_.empty() ? OutlineTree::kTop : vHeadings_.back().second; }
    void Close();

    struct OpenItem {
        std::size_t nIndent;
        std::size_t nContent;
        std::size_t nEntry;
    };

    OutlineTree& tree_;
    std::vector<std::pair<int, std::size_t>> vHeadings_;
    std::vector<OpenItem> vItems_;
    // The entry whose text the next line continues; kTop for none.
    std::size_t nOpen_ = OutlineTree::kTop;
    bool bOpenIsParagraph_ = false;
    bool bOpenEmpty_ = true;
    bool bHardBreak_ = false;
    // The fence of the code block being read (empty outside one).
    WString strFence_;
    // Entries of code blocks, whose text is taken as it is.
    std::vector<bool> vVerbatim_;
};

} // namespace Quenmar::Savric
