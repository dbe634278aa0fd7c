#include "journal/cipherkey.h"

#include <QFile>
#include <QRandomGenerator>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

// SHA1_Init, SHA1_Update, SHA1_Final and SHA1_Transform: the plain states the rounds below
// start from. OpenSSL 3 marks them deprecated in favour of the digest interface whose cost
// this file exists to avoid.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace yw::cipherkey {
namespace {

constexpr int kBlock = 64;  // SHA-1 message block
constexpr int kDigest = 20; // SHA-1 digest
constexpr int kSaltSize = 16;
constexpr int kKeySize = 32; // AES-256

using Digest = std::array<unsigned char, kDigest>;

void digestOf(const SHA_CTX &state, unsigned char *out)
{
    const unsigned int h[5] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

// HMAC-SHA1 with the key's two padded blocks hashed once: every HMAC of the rounds starts
// from a copy of these states.
struct Hmac {
    SHA_CTX inner, outer;

    explicit Hmac(const QByteArray &password)
    {
        unsigned char key[kBlock] = {};
        if (password.size() > kBlock)
            SHA1(reinterpret_cast<const unsigned char *>(password.constData()), size_t(password.size()), key);
        else
            std::memcpy(key, password.constData(), size_t(password.size()));
        unsigned char pad[kBlock];
        for (int i = 0; i < kBlock; ++i)
            pad[i] = key[i] ^ 0x36;
        SHA1_Init(&inner);
        SHA1_Update(&inner, pad, kBlock);
        for (int i = 0; i < kBlock; ++i)
            pad[i] = key[i] ^ 0x5c;
        SHA1_Init(&outer);
        SHA1_Update(&outer, pad, kBlock);
    }

    // HMAC of salt followed by the block number, the first round of a block.
    Digest first(const QByteArray &salt, quint32 block) const
    {
        const unsigned char number[4] = {static_cast<unsigned char>(block >> 24),
                                         static_cast<unsigned char>(block >> 16),
                                         static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        Digest d;
        SHA_CTX c = inner;
        SHA1_Update(&c, salt.constData(), size_t(salt.size()));
        SHA1_Update(&c, number, sizeof number);
        SHA1_Final(d.data(), &c);
        c = outer;
        SHA1_Update(&c, d.data(), d.size());
        SHA1_Final(d.data(), &c);
        return d;
    }
};

} // namespace

QByteArray pbkdf2Sha1(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    const Hmac hmac(password);
    // Every later round hashes a 20-byte digest after a key block: one message block each
    // for the inner and the outer hash, padded once here (0x80, zeros, the length in bits).
    unsigned char message[kBlock] = {};
    message[kDigest] = 0x80;
    constexpr int bits = (kBlock + kDigest) * 8;
    message[kBlock - 2] = static_cast<unsigned char>(bits >> 8);
    message[kBlock - 1] = static_cast<unsigned char>(bits & 0xff);

    QByteArray out;
    out.reserve(length);
    for (quint32 block = 1; out.size() < length; ++block) {
        Digest u = hmac.first(salt, block);
        Digest sum = u;
        for (int round = 1; round < iterations; ++round) {
            std::memcpy(message, u.data(), u.size());
            SHA_CTX c = hmac.inner;
            SHA1_Transform(&c, message);
            digestOf(c, message);
            c = hmac.outer;
            SHA1_Transform(&c, message);
            digestOf(c, u.data());
            for (int i = 0; i < kDigest; ++i)
                sum[size_t(i)] ^= u[size_t(i)];
        }
        out.append(reinterpret_cast<const char *>(sum.data()), std::min<qsizetype>(kDigest, length - out.size()));
    }
    return out;
}

namespace {

// The engine's rounds when it derives the key the way pbkdf2Sha1 does (SQLCipher 3: SHA-1,
// AES-256, 16-byte salt), asked once of a connection that touches no file; 0 for an engine
// that derives otherwise.
int engineRounds()
{
    static const int rounds = [] {
        sqlite3 *db = nullptr;
        int n = 0;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            auto ask = [db](const char *sql) {
                QByteArray answer;
                sqlite3_stmt *s = nullptr;
                if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
                    answer = reinterpret_cast<const char *>(sqlite3_column_text(s, 0));
                sqlite3_finalize(s);
                return answer;
            };
            if (ask("PRAGMA cipher_version").startsWith("3."))
                n = ask("PRAGMA cipher_default_kdf_iter").toInt();
        }
        sqlite3_close_v2(db);
        return n;
    }();
    return rounds;
}

} // namespace

namespace {

// The key for a file whose first bytes are `salt`; for a file without any yet (`salt` empty),
// the key and a new salt, from the system's random source as the engine makes it.
QByteArray keyForSalt(const QByteArray &passphrase, QByteArray salt, int rounds)
{
    if (salt.isEmpty()) {
        std::array<quint32, kSaltSize / 4> random;
        QRandomGenerator::system()->fillRange(random.data(), qsizetype(random.size()));
        salt = QByteArray(reinterpret_cast<const char *>(random.data()), kSaltSize);
        return "x'" + pbkdf2Sha1(passphrase, salt, rounds, kKeySize).toHex() + salt.toHex() + '\'';
    }
    if (salt.size() != kSaltSize)
        return {};
    return "x'" + pbkdf2Sha1(passphrase, salt, rounds, kKeySize).toHex() + '\'';
}

} // namespace

QByteArray rawKey(const QByteArray &passphrase, const char *fileName)
{
    const int rounds = engineRounds();
    if (rounds <= 0 || !fileName || !*fileName)
        return {};
    QFile file(QFile::decodeName(fileName));
    if (!file.exists() || file.size() == 0)
        return keyForSalt(passphrase, {}, rounds);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return keyForSalt(passphrase, file.read(kSaltSize), rounds);
}

QByteArray rawKey(const QByteArray &passphrase, sqlite3 *db)
{
    const int rounds = engineRounds();
    sqlite3_file *file = nullptr;
    if (rounds <= 0 || !db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        !file || !file->pMethods)
        return {};
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return {};
    if (size == 0)
        return keyForSalt(passphrase, {}, rounds);
    QByteArray salt(kSaltSize, Qt::Uninitialized);
    if (file->pMethods->xRead(file, salt.data(), kSaltSize, 0) != SQLITE_OK)
        return {};
    return keyForSalt(passphrase, salt, rounds);
}

} // namespace yw::cipherkey
