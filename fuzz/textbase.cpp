// The decoding of the stored password text into the journal's key text. The input is read as a
// text (UTF-8) to decode, and as bytes that Qt's own encoder turns into a text that must decode
// back to them.

#include "fuzzkit.h"

#include "journal/journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzkit::bytes(data, size);

    const QString text = QString::fromUtf8(input);
    const QByteArray decoded = yw::Journal::textBase(text);
    qsizetype alphabet = 0;
    for (const QChar c : text)
        alphabet += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'+' || c == u'/' || c == u'=';
    fuzzkit::require(decoded.size() <= alphabet / 4 * 3, "three bytes at most for every four characters");

    yw::Journal::textBase(QString::fromLatin1(input));

    fuzzkit::require(yw::Journal::textBase(QString::fromLatin1(input.toBase64())) == input,
                     "a standard encoding decodes to its bytes");
    return 0;
}
