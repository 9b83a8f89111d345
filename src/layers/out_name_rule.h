// How a writer makes its layer names (each layer's `outName`): cut to a
// length, started with a letter or '_', cased, dashes made underscores.
#pragma once

// Case of the written names.
constexpr int kOutNameLowerRaw = -1;  // lower case, trailing '_' and '-' kept
constexpr int kOutNameKeepCase = 0;
constexpr int kOutNameLower = 1;  // capitalFirst raises the first letter
constexpr int kOutNameUpper = 2;

struct tag_OUTNAME_RULE {
  unsigned maxLength = 79;
  bool letterStart = false;
  int caseMode = kOutNameKeepCase;
  bool capitalFirst = false;
  bool dashToUnderscore = false;
  // The writer writes these names (a save says the ones not the layers'
  // own); false for one that writes the layers' own names.
  bool written = true;
  // A name cut to the length keeps its end (Imagine's object names), and a
  // number that keeps names apart replaces its last characters.
  bool keepEnd = false;
};
