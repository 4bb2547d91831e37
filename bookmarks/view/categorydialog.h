#pragma once
// Bookmark Categories: creates, renames and deletes categories at once,
// sets the default category on OK, and hands one chosen category back to
// whoever asked (Add Bookmark, Edit Bookmarks, Move, the Categories
// command).
#include <QByteArray>
#include <QDialog>
#include <optional>

class CBookmarkStore;
class CPopupCombo;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Services;

class CCategoryDialog : public QDialog {
    Q_OBJECT
public:
    enum { DialogId = 382 };
    enum class Mode { Save, Edit, Select };

    CCategoryDialog(Services &services, CBookmarkStore &store, Mode mode, QWidget *parent);

    // The chosen category, or none when the user cancelled.
    static std::optional<QByteArray> run(Services &services, CBookmarkStore &store, Mode mode, QWidget *parent);

    static QString titleFor(Mode mode);
    // The text the default selector shows for "no default".
    static QString noDefaultText();

    QByteArray result() const { return m_result; }
    void accept() override;

private:
    void selectionChanged();
    void create();
    void rename();
    void remove();
    bool fillDefaults();
    void defaultChosen(int index);
    void showDefault();
    void copyIntoName(const QListWidgetItem *item);
    // The entry becomes the only selected one; its name goes into the field.
    void select(QListWidgetItem *item);
    QListWidgetItem *selectedItem() const;
    QByteArray typedName() const;
    void say(const QString &text);

    Services &m_services;
    CBookmarkStore &m_store;
    QLineEdit *m_name;
    QListWidget *m_list;
    CPopupCombo *m_default;
    // The default the selector holds; empty for none.
    QByteArray m_defaultName;
    // The bytes last copied from the list, so a name that is not UTF-8
    // comes back unchanged while the field still shows it.
    QByteArray m_copiedName;
    bool m_nameEdited = false;
    QByteArray m_result;
};
