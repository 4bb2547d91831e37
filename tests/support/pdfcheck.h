#pragma once
// Printing tests print to PDF and read the result back with poppler's tools.
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

// A Letter page at 300 dpi without margins of its own, into file.
inline void setUpLetterPdf(QPrinter &printer, const QString &file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

// A tool's standard output, empty when it fails.
inline QByteArray runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

inline int pdfPageCount(const QString &file)
{
    for (const QByteArray &line : runTool(QStringLiteral("pdfinfo"), {file}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The non-empty text lines of each page, in reading order.
inline QList<QStringList> pdfText(const QString &file)
{
    QList<QStringList> pages;
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    for (const QString &page : text.split(QChar(12))) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        pages << lines;
    }
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();   // after the last page's form feed
    return pages;
}
