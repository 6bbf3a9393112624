#pragma once

#include "model/Node.h"
#include "states/SceneState.h"
#include "support/AppTestSupport.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace Quenmar::Savric::Support {

// Answers the modal dialogs a command opens, in the order they appear: a timer
// looks for each new modal widget and hands it to the next answer. A dialog
// nobody expected is rejected, so a test never waits for a click forever.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswers()
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    ModalAnswers& Then(Answer answer)
    {
        answers_.push_back(std::move(answer));
        return *this;
    }
    // Clicks the message box button.
    ModalAnswers& Button(QMessageBox::StandardButton button)
    {
        return Then([this, button](QWidget* pWidget) {
            auto* pBox = qobject_cast<QMessageBox*>(pWidget);
            if (!pBox) {
                ++nUnexpected_;
                Reject(pWidget);
                return;
            }
            texts_.push_back(pBox->text());
            titles_.push_back(pBox->windowTitle());
            if (QAbstractButton* pButton = pBox->button(button))
                pButton->click();
            else
                pBox->reject();
        });
    }
    // Chooses the file in a file dialog (empty: cancels it).
    ModalAnswers& File(const QString& strPath)
    {
        return Then([this, strPath](QWidget* pWidget) {
            auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
            if (!pDialog) {
                ++nUnexpected_;
                Reject(pWidget);
                return;
            }
            titles_.push_back(pDialog->windowTitle());
            if (strPath.isEmpty()) {
                pDialog->reject();
                return;
            }
            pDialog->selectFile(strPath);
            static_cast<QDialog*>(pDialog)->accept();
        });
    }

    bool Done() const { return answers_.empty(); }
    int Unexpected() const { return nUnexpected_; }
    const QStringList& Texts() const { return texts_; }
    const QStringList& Titles() const { return titles_; }

private:
    void Poll()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal == pLast_ || !qobject_cast<QDialog*>(pModal))
            return;
        pLast_ = pModal;
        if (answers_.empty()) {
            ++nUnexpected_;
            texts_.push_back(QStringLiteral("unexpected: ") + pModal->windowTitle());
            Reject(pModal);
            return;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(pModal);
    }
    static void Reject(QWidget* pWidget)
    {
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget))
            pDialog->reject();
    }

    QTimer timer_;
    std::deque<Answer> answers_;
    QPointer<QWidget> pLast_;
    int nUnexpected_ = 0;
    QStringList texts_;
    QStringList titles_;
};

// A main window on screen, started in a working directory of its own so that
// its "vorbel.ini" never lands in the source tree.
class WindowTest : public AppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        strPreviousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        Start();
    }
    void TearDown() override
    {
        Stop();
        QDir::setCurrent(strPreviousDir_);
    }

    void Start()
    {
        pWindow_ = std::make_unique<Vorbel>();
        pWindow_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pWindow_.get()));
        // Window shortcuts act only in the active window.
        pWindow_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pWindow_.get()));
        // The first paint starts the map. The scene state belongs to the
        // program, not the window: begin each test as the program begins.
        View()->grabFramebuffer();
        GLWidget::setSceneState(EditingSceneState::Instance(), ModelOf());
    }
    // Ends the window without asking about changes.
    void Stop()
    {
        if (pWindow_ && ModelOf())
            ModelOf()->SetModified(false);
        pWindow_.reset();
    }
    // Closes the window as the user does; true when it closed.
    bool Close() { return pWindow_->close(); }

    QString Path(const QString& strName) const { return QDir(dir_.path()).filePath(strName); }
    Vorbel* Window() { return pWindow_.get(); }
    GLWidget* View() { return pWindow_->view(); }
    Model* ModelOf() { return pWindow_->view()->document(); }
    Node* Root() { return ModelOf()->Root(); }
    Node* Active() { return ModelOf()->ActiveNode(); }

    // The action reached through the menu bar by its texts, e.g. {"&File", "Import...", "&FreeMind"}.
    QAction* MenuAction(const QStringList& path)
    {
        QList<QAction*> actions = pWindow_->menuBar()->actions();
        QAction* pFound = nullptr;
        for (const QString& strText : path) {
            pFound = nullptr;
            for (QAction* pAction : actions)
                if (pAction->text() == strText)
                    pFound = pAction;
            if (!pFound)
                return nullptr;
            actions = pFound->menu() ? pFound->menu()->actions() : QList<QAction*>();
        }
        return pFound;
    }
    // Triggers a menu entry the way a click does.
    void Trigger(const QStringList& path)
    {
        QAction* pAction = MenuAction(path);
        ASSERT_NE(pAction, nullptr) << path.join(QLatin1Char('/')).toStdString();
        pAction->trigger();
    }

    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(View(), static_cast<Qt::Key>(nKey), modifiers);
    }
    void Type(const QString& strText) { QTest::keyClicks(View(), strText); }

    static QString Text(const Node* pNode)
    {
        WString strText;
        if (pNode)
            pNode->CollectText(strText, false, 0);
        return QString::fromStdU16String(strText);
    }
    // The node's subtree as indented lines, the way Copy writes it.
    static QString Tree(const Node* pNode)
    {
        WString strText;
        if (pNode)
            pNode->CollectText(strText, true, 0);
        return QString::fromStdU16String(strText);
    }

    QTemporaryDir dir_;
    QString strPreviousDir_;
    std::unique_ptr<Vorbel> pWindow_;
};

} // namespace Quenmar::Savric::Support
