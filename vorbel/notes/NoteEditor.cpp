/*
 * A rich text field that decides which keys, links and pictures it handles itself. Style keys pass
 * through two steps: event() claims them from the window's shortcuts, then keyPressEvent() applies
 * them. Undo and redo are declined in the first step so that the window gets them. Links and
 * pictures are checked before anything is opened or loaded.
 */
#include "notes/NoteEditor.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace {

// Larger pictures are not shown: a note is no place for them.
constexpr qint64 kMaxPictureBytes = 16 * 1024 * 1024;

} // namespace

NoteEditor::NoteEditor(QWidget* pParent) : QTextEdit(pParent)
{
    // The field keeps no history of its own; the window's Undo and Redo take back note edits.
    setUndoRedoEnabled(false);
    setAcceptRichText(true);
    // Tab moves to the next widget instead of inserting a tab character.
    setTabChangesFocus(true);
}

namespace {

bool IsStyleKey(const QKeyEvent* pKey)
{
    return pKey->matches(QKeySequence::Bold) || pKey->matches(QKeySequence::Italic) ||
           pKey->matches(QKeySequence::Underline);
}

} // namespace

void NoteEditor::toggleBold()
{
    // Any weight from Bold upwards counts as bold, so toggling a Black text makes it normal.
    setFontWeight(fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
}

void NoteEditor::toggleItalic()
{
    setFontItalic(!fontItalic());
}

void NoteEditor::toggleUnderline()
{
    setFontUnderline(!fontUnderline());
}

bool NoteEditor::event(QEvent* pEvent)
{
    // Qt sends this event before it tries the shortcuts. Accepting it makes the key arrive as an
    // ordinary key press; ignoring it lets the shortcut run. Returning true in both cases keeps
    // QTextEdit, which would claim undo and redo for itself, from deciding.
    if (pEvent->type() == QEvent::ShortcutOverride) {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Left to the window's Undo and Redo, which take back the note edits.
        if (pKey->matches(QKeySequence::Undo) || pKey->matches(QKeySequence::Redo)) {
            pEvent->ignore();
            return true;
        }
        // Taken here, before the window's commands that format the node.
        if (IsStyleKey(pKey)) {
            pEvent->accept();
            return true;
        }
    }
    return QTextEdit::event(pEvent);
}

// Receives the style keys that event() accepted. Both must know the same set: a key accepted there
// but not handled here would go to QTextEdit instead of the window's command.
void NoteEditor::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->matches(QKeySequence::Bold))
        toggleBold();
    else if (pEvent->matches(QKeySequence::Italic))
        toggleItalic();
    else if (pEvent->matches(QKeySequence::Underline))
        toggleUnderline();
    else
        QTextEdit::keyPressEvent(pEvent);
}

void NoteEditor::setLink(const QString& qstrAddress)
{
    QTextCursor cursor = textCursor();
    QTextCharFormat format;
    // With an empty address this sets the anchor off explicitly, which is what lets the merge
    // below remove an existing link.
    format.setAnchor(!qstrAddress.isEmpty());
    format.setAnchorHref(qstrAddress);
    if (!cursor.hasSelection()) {
        // Without a selection there is no text to unlink.
        if (qstrAddress.isEmpty())
            return;
        cursor.insertText(qstrAddress, format);
        return;
    }
    // Merging changes only the properties set above, so bold or italic text in the selection stays
    // so.
    cursor.mergeCharFormat(format);
}

QString NoteEditor::currentLink() const
{
    return textCursor().charFormat().anchorHref();
}

bool NoteEditor::MayOpen(const QUrl& url)
{
    if (!url.isValid())
        return false;
    // A list of what is allowed: any scheme not named here is refused unless it is a local file
    // that exists.
    const QString qstrScheme = url.scheme().toLower();
    if (qstrScheme == QLatin1String("http") || qstrScheme == QLatin1String("https") ||
        qstrScheme == QLatin1String("mailto") || qstrScheme == QLatin1String("ftp"))
        return true;
    // A file only when it is there: a broken link is not followed.
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

void NoteEditor::mouseReleaseEvent(QMouseEvent* pEvent)
{
    const QString qstrLink = anchorAt(pEvent->position().toPoint());
    if (pEvent->button() == Qt::LeftButton && (pEvent->modifiers() & Qt::ControlModifier) && !qstrLink.isEmpty()) {
        const QUrl url(qstrLink);
        if (MayOpen(url))
            QDesktopServices::openUrl(url);
        // The click is used up even if the link was refused, so it does not go on to QTextEdit as
        // an ordinary release.
        pEvent->accept();
        return;
    }
    QTextEdit::mouseReleaseEvent(pEvent);
}

// Called by the document for whatever the note's HTML refers to. A refused or unreadable picture
// becomes one transparent pixel; a resource that is not an image becomes a single blank.
QVariant NoteEditor::loadResource(int nType, const QUrl& name)
{
    // Never empty: the document would then open the file itself.
    QImage placeholder(1, 1, QImage::Format_ARGB32);
    placeholder.fill(Qt::transparent);
    if (nType != QTextDocument::ImageResource)
        return QByteArray(" ");
    // A name without a scheme is taken as a plain path. Other schemes, such as http, give an empty
    // name and thus the placeholder, so showing a note fetches nothing from the network.
    const QString qstrFile = name.isLocalFile()        ? name.toLocalFile()
                             : name.scheme().isEmpty() ? name.path()
                                                       : QString();
    const QFileInfo info(qstrFile);
    // Checked before QImage opens the file, since opening a pipe could block. A file of exactly 16
    // MB is still loaded.
    if (qstrFile.isEmpty() || !info.isFile() || info.size() > kMaxPictureBytes)
        return placeholder;
    const QImage image(qstrFile);
    return image.isNull() ? placeholder : image;
}
