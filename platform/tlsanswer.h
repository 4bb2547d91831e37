#pragma once
// Tells whether the reply to a plain request is a TLS server's answer. A
// TLS server that reads a Gopher request where it wants a hello either
// waits for more bytes, closes, or (as GnuTLS does) sends one alert record
// and closes. A reply that is nothing but whole alert or handshake records
// is that answer; the bytes are held until the verdict, so none of it is
// ever shown or saved as the document.
#include <QByteArray>
#include <QByteArrayView>

class TlsAnswerCheck {
public:
    enum class Verdict { Undecided, Plain, Tls };

    // The next bytes of the reply.
    Verdict feed(QByteArrayView bytes);
    // The reply has ended (closed or reset).
    Verdict end();
    Verdict verdict() const { return m_verdict; }
    // What was held back, for the reader once the verdict is Plain.
    QByteArray &held() { return m_held; }

private:
    // Plain on a byte no record header has, else Undecided.
    Verdict check();

    QByteArray m_held;
    Verdict m_verdict = Verdict::Undecided;
};
