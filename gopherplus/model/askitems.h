#pragma once
// The elements of a Gopher+ ask form, one per line of an item's +ASK block:
// what each line asks for, its defaults, the answer the user has given so
// far, and the text each answer contributes to the submission. The view
// builds its controls from these and keeps the answers in step with them;
// nothing here knows about widgets, so the grammar is tested and fuzzed on
// its own.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

enum class AskKind { Note, Ask, AskP, AskL, AskF, Select, Choose, ChooseF };

class CAskItem {
public:
    virtual ~CAskItem() = default;
    virtual AskKind kind() const = 0;
    // The item's contribution to the submitted text.
    virtual QByteArray GetValue() const { return {}; }

    // The caption the item is asked with (a note has one per line instead).
    const QByteArray &prompt() const { return m_prompt; }

protected:
    QByteArray m_prompt;
};

// Lines to read; consecutive note lines make one note.
class CAINote : public CAskItem {
public:
    explicit CAINote(const QList<QByteArray> &lines);
    AskKind kind() const override { return AskKind::Note; }
    const QList<QByteArray> &lines() const { return m_lines; }

private:
    QList<QByteArray> m_lines;
};

// A one-line answer, starting from the server's default.
class CAIAsk : public CAskItem {
public:
    explicit CAIAsk(QByteArrayView text);
    AskKind kind() const override { return AskKind::Ask; }
    QByteArray GetValue() const override { return m_text; }
    const QByteArray &defaultText() const { return m_default; }
    void setText(const QByteArray &text) { m_text = text; }

private:
    QByteArray m_default;
    QByteArray m_text;
};

// Asked like an answer; the line gives nothing more that the form uses.
class CAIAskF : public CAIAsk {
public:
    using CAIAsk::CAIAsk;
    AskKind kind() const override { return AskKind::AskF; }
};

// A password: whatever default the server offers is not shown.
class CAIAskP : public CAskItem {
public:
    explicit CAIAskP(QByteArrayView text);
    AskKind kind() const override { return AskKind::AskP; }
    QByteArray GetValue() const override { return m_text; }
    void setText(const QByteArray &text) { m_text = text; }

private:
    QByteArray m_text;
};

// One line of a multi-line answer as the edit shows it.
struct AskEditLine {
    QByteArray text;
    // The edit wrapped the text here by itself, not at a line end the
    // user typed.
    bool wrapped = false;
};

// A multi-line answer, submitted with its line count and with the edit's
// automatic wraps marked, so that the server can see how it looked.
class CAIAskL : public CAskItem {
public:
    explicit CAIAskL(QByteArrayView text);
    AskKind kind() const override { return AskKind::AskL; }
    QByteArray GetValue() const override;
    // The edit's lines as laid out; an empty edit has one empty line.
    void setLines(const QList<AskEditLine> &lines);
    const QList<AskEditLine> &lines() const { return m_lines; }

private:
    QList<AskEditLine> m_lines{AskEditLine{}};
};

// A yes-or-no answer.
class CAISelect : public CAskItem {
public:
    explicit CAISelect(QByteArrayView text);
    AskKind kind() const override { return AskKind::Select; }
    QByteArray GetValue() const override { return m_checked ? "1" : "0"; }
    const QByteArray &defaultText() const { return m_default; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool on) { m_checked = on; }

private:
    QByteArray m_default;
    bool m_checked = false;
};

// One answer out of fixed choices.
class CAIChoose : public CAskItem {
public:
    // Past this many, choices of one line are dropped: each becomes a
    // control, and a server must not make the form build without end.
    static constexpr int MaxChoices = 200;

    explicit CAIChoose(QByteArrayView text);
    AskKind kind() const override { return AskKind::Choose; }
    QByteArray GetValue() const override;
    const QList<QByteArray> &choices() const { return m_choices; }
    // -1: none.
    int chosen() const { return m_chosen; }
    void setChosen(int index) { m_chosen = (index >= 0 && index < m_choices.size()) ? index : -1; }

private:
    QList<QByteArray> m_choices;
    int m_chosen = -1;
};

// A local file to send after the answers, as text or as binary.
class CAIChooseF : public CAskItem {
public:
    static inline const QString NoFile = QStringLiteral("<none>");

    explicit CAIChooseF(QByteArrayView text);
    AskKind kind() const override { return AskKind::ChooseF; }
    // The file's name as the local system spells it (bytes of the path).
    QByteArray GetValue() const override;
    const QString &fileName() const { return m_fileName; }
    // A name the user chose; empty when the choice was rejected.
    void setFileName(const QString &name)
    {
        m_fileName = name;
        m_chosen = !name.isEmpty();
    }
    // Whether a file was chosen at all: the name shown without one is not
    // a file to look for, whatever lies in the working directory.
    bool hasFile() const { return m_chosen; }
    // The two buttons start with neither pressed.
    bool isText() const { return m_text; }
    bool isBinary() const { return m_binary; }
    void setText(bool on) { m_text = on; }
    void setBinary(bool on) { m_binary = on; }

private:
    QString m_fileName = NoFile;
    bool m_chosen = false;
    bool m_text = false;
    bool m_binary = false;
};

// What an ask list makes: the items in line order, and the lines that were
// not understood.
struct AskForm {
    // A form is a handful of questions; past this many items, notes and
    // choices together, the rest of the lines are left out.
    static constexpr int MaxElements = 1000;
    // The unknown lines are shown to the user; past this many bytes they
    // are still counted but no longer listed.
    static constexpr qsizetype MaxUnknownText = 4096;

    std::vector<std::unique_ptr<CAskItem>> items;
    int unknownCount = 0;
    QByteArray unknownText;
    // Lines not looked at because the form had reached its size.
    int linesLeftOut = 0;

    // The first file item, or null.
    CAIChooseF *firstFileItem() const;
};

// Splits an ask line into its keyword (lower-cased) and its text.
struct AskLineParts {
    QByteArray keyword;
    QByteArray text;
};
AskLineParts splitAskLine(QByteArrayView line);

AskForm buildAskForm(const QList<QByteArray> &askLines);
