// The words that name a release kind in version texts: 0 "Alpha", 1 "Beta", 2 "Release".
#pragma once

// Any other kind gives the empty text.
const char* ReleaseWord(int a_nKind);
