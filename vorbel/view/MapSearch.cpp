#include "view/MapSearch.h"

#include "formats/NoteMarkup.h"
#include "model/Node.h"

#include <utility>

using Quenmar::Savric::Node;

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

void MapSearch::Index(Node* pRoot, Options options)
{
    options_ = options;
    entries_.clear();
    // A stack rather than recursion: maps may be deeper than the call stack.
    std::vector<Node*> stack;
    if (pRoot)
        stack.push_back(pRoot);
    Quenmar::Savric::WString strText;
    while (!stack.empty()) {
        Node* pNode = stack.back();
        stack.pop_back();
        strText.clear();
        pNode->CollectText(strText, false, 0);
        QString strNoteKey;
        if (options.bSearchNotes && pNode->HasNote())
            strNoteKey = Key(QString::fromStdU16String(Quenmar::Savric::NotePlainText(pNode->Note())), options);
        entries_.push_back({pNode, Key(QString::fromStdU16String(strText), options), std::move(strNoteKey)});
        const Node::NodeList& children = pNode->Children();
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

std::vector<Node*> MapSearch::Find(const QString& strText, const Node* pFrom, std::size_t* pFirst) const
{
    std::vector<Node*> hits;
    std::size_t nFirst = 0;
    bool bFromSeen = false;
    const QString strKey = Key(strText, options_);
    for (const Entry& entry : entries_) {
        if (entry.pNode == pFrom && !bFromSeen) {
            bFromSeen = true;
            nFirst = hits.size();
        }
        if (!strKey.isEmpty() && (entry.strKey.contains(strKey) || entry.strNoteKey.contains(strKey)))
            hits.push_back(entry.pNode);
    }
    if (pFirst)
        *pFirst = nFirst < hits.size() ? nFirst : 0;
    return hits;
}
