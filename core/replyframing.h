#pragma once
// Where the content of a reply lies and when the reply is whole: the
// Gopher+ reply header ("+<bytes>", "+-1", "+-2", and the "--1" and "--2"
// error forms), the announced length (bytes past it are not the item's), the
// end line of a "+-1" reply, how the connection ended, and the progress
// against a size known beforehand. Fed the reply chunk by chunk, as TCP cut
// it; knows nothing of what the content means.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How the end of a reply is recognised.
namespace ReplyMode {
enum : int {
    Plain = 0,          // at connection close
    ExpectedSize = 1,   // size known beforehand (progress), ends at close
    LengthHeader = 2,   // "+<bytes>": when that many bytes have arrived
    DotTerminated = 3,  // "+-1": at a line holding a single period
    UntilClose = 4,     // "+-2"
};
}

class ReplyFraming {
public:
    // A new reply; a size known beforehand (from a menu's attributes) gives
    // progress, 0 none.
    void reset(quint64 expectedSize = 0);

    // The next chunk. Returns the content it holds: a view into the chunk,
    // or into the framing's own buffer while a header line was waited for;
    // good until the next call. Empty while a header line may still be
    // growing, and once the announced length is reached.
    QByteArrayView take(QByteArrayView chunk);
    // The connection ended (reset: not in order). Returns the content still
    // held: a beginning that looked like a header but never became one.
    QByteArrayView close();
    void noteReset() { m_reset = true; }

    // Whether a "+-1" reply ends at its end line before the server closes.
    // A kind whose content may hold such a line as text waits for the close.
    void setEndLineEndsReply(bool ends) { m_endLineEnds = ends; }
    // For a kind that knows better than the header how its reply ends.
    void setMode(int mode) { m_mode = mode; }

    bool headerSettled() const { return m_settled; }
    int mode() const { return m_mode; }
    bool serverError() const { return m_serverError; }
    // Content bytes so far, the header not counted. 64 bits: a download of
    // more than 4 GiB must not wrap the count.
    quint64 received() const { return m_received; }
    // The announced or expected size; 0 when none, or when the estimate
    // proved wrong.
    quint64 expectedSize() const { return m_expected; }
    // The reply is whole by its own framing: the announced length arrived,
    // or the end line of a "+-1" reply or of a "--1" error text.
    bool ended() const;
    // After the close: the connection was reset, or fewer bytes came than
    // the header announced.
    bool wasReset() const { return m_reset; }
    bool cutShort() const;
    // "%d.%d%" of the expected size, or empty.
    QString progressText() const;

private:
    void settle();
    QByteArrayView count(QByteArrayView content);

    int m_mode = ReplyMode::Plain;
    bool m_settled = false;
    bool m_serverError = false;
    // "--1" rather than "--2": the error text ends with a period line.
    bool m_errorEndsWithEndLine = false;
    bool m_endLineEnds = true;
    bool m_reset = false;
    quint64 m_received = 0;
    quint64 m_expected = 0;
    // The beginning of the reply while its header line may still be growing,
    // then the content that came with it.
    QByteArray m_head;
    // The last bytes of the content, for the end line however the content
    // was cut into chunks.
    // An empty content followed by its end line is an end line too.
    char m_tail[5] = {'\r', '\n'};
    int m_tailSize = 2;
};
