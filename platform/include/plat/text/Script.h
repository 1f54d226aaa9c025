#pragma once

#include <cstdint>

#include "plat/text/Encoding.h"

// Scripts and the encodings the platform picks for them.
namespace plat::text {

// The system's script: Roman (0) on the stand-in.
std::int16_t GetSystemScript();

// The encoding of a script code with language and region left open. Script
// codes 0 to 32 share their numbers with the encoding bases; any other code
// fails with kTextParamErr and leaves `encoding` as it was.
int UpgradeScriptInfoToTextEncoding(std::int16_t script, TextEncoding& encoding);

// The text encoding the platform chose for the application from the user's
// preferred language: Japanese, Chinese (traditional for Taiwan and Hong
// Kong, else simplified), Korean, Arabic, Hebrew, Greek and Cyrillic
// languages have their encodings, any other language Roman. In use the
// language is read from LC_ALL, LC_MESSAGES or LANG (the first one set);
// tests set the encoding (plat/testing/Script.h).
TextEncoding GetApplicationTextEncoding();

} // namespace plat::text
