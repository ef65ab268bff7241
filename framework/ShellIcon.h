// The shell's icon of a file or folder, as an icon the caller owns or as an
// index into the shell's system image list.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/ComThreadPool.h"
#include "framework/Handles.h"

namespace ad {

enum class TShellIconSize { Large, Small };  // 32x32 or 16x16 at 96 dpi

// Null when the file does not exist or the shell has no icon for it.
OwnedIcon ShellIcon(const std::string& fileName, TShellIconSize size);

// The shell's system image list of that size: one for the whole process, never
// destroyed by those who show it (a list view needs LVS_SHAREIMAGELISTS).
HIMAGELIST ShellImageList(TShellIconSize size);

// The file's icon as an index into ShellImageList(size); -1 when the file does
// not exist or the shell has no icon for it. Safe on any thread.
int ShellIconIndex(const std::string& fileName, TShellIconSize size);

// The index in ShellImageList(size) of the icon the shell shows for files of
// a type (".exe"), without looking at any file; -1 when it has none.
int ShellTypeIconIndex(const std::string& extension, TShellIconSize size);

// The icon ShellIcon(fileName, size) gives, from the index ShellIconIndex
// answered for that file: null for a negative index (no file, no icon).
OwnedIcon ShellIconAt(const std::string& fileName, int index, TShellIconSize size);

// Whether ShellIconAt's icon depends on the index alone, so that files of one
// index share one picture: true for small icons whose list has the system's
// small icon size.
bool ShellIconsFollowIndex(TShellIconSize size);

// The indexes ShellIconIndex answers for many files, for one scan or one
// menu. Most of a lookup's time goes into opening the folders of the file's
// path (under Wine each folder opened reads its whole directory, looking for
// a desktop.ini): here each folder is opened once per group of its files, and
// each name (in any letter case) is asked once for the life of the object.
// Nothing is kept beyond it: make one per scan.
class TShellIconIndexes {
public:
    explicit TShellIconIndexes(TShellIconSize size) : size_(size) {}

    // The index of each of files, in their order, looked up on the pool's
    // threads (each with COM initialised).
    std::vector<int> Lookup(const std::vector<std::string>& files, TComThreadPool& pool);

private:
    bool IsShortcutType(const std::wstring& extension);

    TShellIconSize size_;
    std::unordered_map<std::wstring, int> known_;  // by the upper-cased name
    std::unordered_map<std::wstring, bool> shortcutTypes_;  // by the upper-cased extension
};

}  // namespace ad
