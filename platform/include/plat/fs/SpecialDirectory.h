#pragma once

#include "plat/fs/Error.h"

#include <string>

namespace plat::fs {

// The user's and the machine's standard directories.
//
// In use they follow the XDG base and user directories: the documents and
// desktop directories from "user-dirs.dirs" in the configuration home, else
// ~/Documents and ~/Desktop; preferences are the configuration home
// ($XDG_CONFIG_HOME, else ~/.config); fonts, trash and application support
// live in the data home ($XDG_DATA_HOME, else ~/.local/share: "fonts",
// "Trash/files", itself); caches are $XDG_CACHE_HOME, else ~/.cache; the
// temporary directory is $TMPDIR, else /tmp; machine-wide application support
// is /usr/local/share and applications are /opt.
//
// Under a sandbox root (plat/testing/FileSandbox.h) the environment is not
// read: the home is <root>/home, the temporary directory <root>/tmp, and the
// machine-wide directories lie under <root> too, with the same layout.
enum class SpecialDirectory {
    Documents,
    Temporary,
    Desktop,
    Preferences,
    Fonts,
    Trash,
    ApplicationSupport,
    LocalApplicationSupport, // machine-wide
    Caches,
    Applications, // machine-wide
};

// The directory's absolute path into `path`, made with any missing parents
// when `create` is set (an existing one is left as it is).
//
// `volumeRoot`, when given, names the volume (Volume::root) the directory is
// to be on. It matters for the temporary directory and the trash only: when
// the usual one is not on that volume, the temporary directory is /var/tmp if
// that is there, else "<root>/.tmp-<uid>"; the trash is "<root>/.Trash-<uid>/
// files"; both made private to the user.
Error specialDirectory(SpecialDirectory which, const std::string* volumeRoot, bool create, std::string& path);

} // namespace plat::fs
