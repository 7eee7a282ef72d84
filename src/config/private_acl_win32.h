#pragma once

// Uses only the standard library and Win32, so it can be cross-built and tried under Wine on its own.

#include <string>

// Gives a file or folder an access list of its own that lets only the current user in (full
// control), and no longer takes the rights of the folder above it. A folder's entry is inherited
// by everything made in it later, so new files are private from the start. False when the rights
// could not be set.
bool MakePrivateToCurrentUser(const std::wstring& path, bool isFolder);

// True when the path's access list lets in no one but the current user.
bool IsPrivateToCurrentUser(const std::wstring& path);
