#pragma once

// The page key of a journal file, derived here instead of inside the engine. SQLCipher 3 turns
// the passphrase into the key with PBKDF2-HMAC-SHA1 (64,000 rounds over the salt in the file's
// first 16 bytes); done through OpenSSL 3's digest interface, which allocates and copies a
// context for every HMAC, that is most of the time a journal takes to open. The same key,
// computed on plain SHA-1 states, costs a third of it and is handed to the engine as a raw key.

#include <QByteArray>

struct sqlite3;

namespace yw::cipherkey {

// PBKDF2 (RFC 2898) with HMAC-SHA1: length bytes from password and salt after iterations
// rounds (at least one).
QByteArray pbkdf2Sha1(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// The argument of sqlite3_key for the file fileName: "x'<64 hex digits>'", the key the engine
// would derive from passphrase with that file's salt; for a file that does not exist yet or is
// empty, "x'<64 hex digits><32 hex digits>'", the key and a new random salt, which the engine
// writes into the file. Empty when the engine derives keys otherwise than described above, or
// the file cannot be read or is too short to hold a salt: the passphrase itself is the key then.
QByteArray rawKey(const QByteArray &passphrase, const char *fileName);
// The same for the main file of an open connection, read through the engine's own descriptor
// of it. Another descriptor, opened and closed here, would drop every lock this process holds
// on the file (POSIX record locks belong to the process): a second connection opened while
// the first is writing would let other programs in.
QByteArray rawKey(const QByteArray &passphrase, sqlite3 *db);

} // namespace yw::cipherkey
