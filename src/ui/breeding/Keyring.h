#pragma once

#include <QString>
#include <optional>

// The desktop's keyring (through QtKeychain), where a server password may be kept at the
// breeder's request; nothing else of Nidarel ever holds a password beyond the running program.
namespace Keyring {

struct Reading
{
    bool available = false; // false: no keyring could be read (none on this desktop, or it refused)
    QString password;       // empty when none is kept under that key
};

// Waits a few seconds at most: a keyring that does not answer counts as unavailable.
Reading read(const QString &key);
// False when the keyring could not keep it.
bool write(const QString &key, const QString &password);

} // namespace Keyring
