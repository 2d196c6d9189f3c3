#pragma once

// What assistive technology sees of a LineBox: an editable text with the
// text and editable-text interfaces. Questions about characters and words
// look only at the stretch around the offset asked about, so that a reader
// moving through millions of characters pays for a few hundred.
//
// The box knows nothing of this class: Install puts a factory in place, as
// the program starts and again when the window is built, and the box only
// tells of its changes through AccessibilityEvents.

#include <QAccessibleWidget>

class LineBox;

class LineBoxAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit LineBoxAccessible(LineBox* box);

    // Makes QAccessible use this class for every LineBox (and kind of
    // one). Safe to call more than once. Throws nothing.
    static void Install();

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    LineBox* box() const;
    // The stretch [*start, *end) of the unit that holds `offset`.
    void unitAt(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const;
};
