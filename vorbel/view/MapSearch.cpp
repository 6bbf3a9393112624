/*
 * Flattens the map into parallel lists, nodes and their normalised texts, and answers searches by
 * scanning the joined texts. Index fills the lists in one walk; Find turns the search text into a
 * key with the same options and has Mark flag the entries that hold it. Entry i of the keys
 * belongs to node i, and everything here relies on that. The index holds copies of texts and bare
 * node pointers, so it has to be rebuilt after the map changes.
 */
#include "view/MapSearch.h"

#include "formats/NoteMarkup.h"
#include "model/Node.h"

#include <algorithm>

using Quenmar::Savric::Node;

// With default options "Café" decomposes into "Cafe" plus a combining accent, loses the accent and
// folds to "cafe". A key can differ in length from its text, so positions in it are not positions
// in the text.
QString MapSearch::Key(const QString& strText, Options options)
{
    QString strKey = strText;
    if (!options.bMatchAccents) {
        // Compatibility decomposition also splits ligatures; the marks go.
        const QString strDecomposed = strText.normalized(QString::NormalizationForm_KD);
        strKey.clear();
        strKey.reserve(strDecomposed.size());
        for (const QChar c : strDecomposed)
            if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining &&
                c.category() != QChar::Mark_Enclosing)
                strKey.append(c);
    }
    return options.bMatchCase ? strKey : strKey.toCaseFolded();
}

void MapSearch::Keys::Add(std::u16string_view text, Options options)
{
    // Recorded before appending, so an empty text gets an entry as well.
    starts.push_back(strAll.size());
    // Most texts are plain ASCII, which decomposition leaves as it is and
    // case folding only lowers: no strings need to be made for them.
    if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
        const qsizetype nAt = strAll.size();
        strAll.resize(nAt + qsizetype(text.size()));
        QChar* pOut = strAll.data() + nAt;
        for (const char16_t c : text)
            *pOut++ = QChar(!options.bMatchCase && c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c);
        return;
    }
    strAll.append(Key(QString::fromUtf16(text.data(), qsizetype(text.size())), options));
}

// Keys "ab" and "bc" join to "abbc" with starts 0 and 2. Searching "bb" matches at 1 but ends at
// 3, past entry 0's end at 2, so it is rejected and the scan resumes at 2. strKey must not be
// empty; Find sees to that.
void MapSearch::Keys::Mark(const QString& strKey, std::vector<bool>& hit) const
{
    const QStringView all(strAll);
    const qsizetype nEnd = all.size();
    std::size_t nEntry = 0;
    for (qsizetype nAt = all.indexOf(strKey); nAt >= 0 && nAt < nEnd;) {
        // The entry the match begins in; a match must end in it too.
        while (nEntry + 1 < starts.size() && starts[nEntry + 1] <= nAt)
            ++nEntry;
        const qsizetype nEntryEnd = nEntry + 1 < starts.size() ? starts[nEntry + 1] : nEnd;
        if (nAt + strKey.size() <= nEntryEnd) {
            hit[nEntry] = true;
            // One match is enough for an entry, so the scan jumps to the next one.
            nAt = all.indexOf(strKey, nEntryEnd);
        } else {
            nAt = all.indexOf(strKey, nAt + 1);
        }
    }
}

void MapSearch::Index(Node* pRoot, Options options)
{
    options_ = options;
    nodes_.clear();
    texts_ = Keys();
    notes_ = Keys();
    // A stack rather than recursion: maps may be deeper than the call stack.
    std::vector<Node*> stack;
    if (pRoot)
        stack.push_back(pRoot);
    Quenmar::Savric::WString strText;
    while (!stack.empty()) {
        Node* pNode = stack.back();
        stack.pop_back();
        nodes_.push_back(pNode);
        pNode->CollectText(strText, false, 0);
        texts_.Add(strText, options);
        if (options.bSearchNotes)
            notes_.Add(pNode->HasNote() ? Quenmar::Savric::NotePlainText(pNode->Note()) : Quenmar::Savric::WString(),
                       options);
        const Node::NodeList& children = pNode->Children();
        // Pushed in reverse, so the first child is popped first and its whole branch precedes its
        // next sibling.
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

std::vector<Node*> MapSearch::Find(const QString& strText, const Node* pFrom, std::size_t* pFirst) const
{
    std::vector<Node*> hits;
    const QString strKey = Key(strText, options_);
    std::vector<bool> hit(nodes_.size(), false);
    if (!strKey.isEmpty()) {
        texts_.Mark(strKey, hit);
        notes_.Mark(strKey, hit);
    }
    std::size_t nFirst = 0;
    bool bFromSeen = false;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i] == pFrom && !bFromSeen) {
            bFromSeen = true;
            // The hits counted so far all lie before pFrom, so their number is the place of the
            // next one. With hits at nodes 1, 4 and 7 and pFrom at 4 this gives 1; with pFrom at 8
            // it gives 3, which is past the end and becomes 0 below.
            nFirst = hits.size();
        }
        if (hit[i])
            hits.push_back(nodes_[i]);
    }
    if (pFirst)
        *pFirst = nFirst < hits.size() ? nFirst : 0;
    return hits;
}
