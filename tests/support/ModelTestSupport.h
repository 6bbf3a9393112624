#pragma once

#include "support/AppTestSupport.h"
#include "support/TestTemplate.h"

#include "model/Document.h"
#include "model/Node.h"
#include "style/Preferences.h"
#include "view/Model.h"

#include <QSignalSpy>

#include <memory>

namespace Quenmar::Savric::Support {

// A model over a real document and the real text measuring, with a new map.
class ModelTest : public AppTest {
protected:
    void SetUp() override
    {
        pModel_ = std::make_unique<Model>(&preferences_, &template_);
        pModel_->NewMap();
    }

    Model& model() { return *pModel_; }
    Document* GetDocument() const { return pModel_->GetDocument(); }
    Node* Root() const { return pModel_->Root(); }

    // A child made without a command, as a file reader makes it.
    Node* AddChild(Node* pParent, const WString& strText)
    {
        Node* pNode = GetDocument()->NewNode(pParent);
        GetDocument()->ReplaceText(pNode, strText);
        return pNode;
    }
    static WString Text(const Node* pNode)
    {
        WString strText;
        pNode->CollectText(strText, false, 0);
        return strText;
    }
    // Types the text into the active node, one command per character.
    void Type(const WString& strText)
    {
        for (WChar nChar : strText)
            ASSERT_TRUE(pModel_->InsertCharacter(static_cast<Int16>(nChar), false));
    }

    VorbelPreferences preferences_;
    TestTemplate template_;
    std::unique_ptr<Model> pModel_;
};

// The signals of one model, recorded from the moment this is made.
struct ModelSpies {
    explicit ModelSpies(Model& model)
        : undo(&model, &Model::undoAvailable), redo(&model, &Model::redoAvailable),
          active(&model, &Model::activeNodeChanged), copy(&model, &Model::copyAvailable)
    {
    }
    int Total() const { return int(undo.count() + redo.count() + active.count() + copy.count()); }
    const Node* LastActive() const { return active.isEmpty() ? nullptr : active.last().at(0).value<const Node*>(); }

    QSignalSpy undo;
    QSignalSpy redo;
    QSignalSpy active;
    QSignalSpy copy;
};

} // namespace Quenmar::Savric::Support
