// String table entries of the message dialogs and the file dialog.
#include "resources/toolkit_resources.h"

namespace vez {
namespace {

// Entries 32005 and 32006 hold one %s, so whoever formats them must pass exactly one text, the
// drive. Every character must exist in Windows-1251, the form the texts are stored in.
constexpr StringResource kStrings[] = {
    {4309, "Replace the existing file?"},
    {4419, "Вы уверены в том, что хотите заменить существующий файл на новый? "},
    {4427,
     "Выбранный диск недоступен. Для повтора нажмите кнопку Retry, для выбора другого "
     "диска - Cancel."},
    {32000, "Open file"},
    {32001, "Save file"},
    {32002, "Choose directory"},
    {32003, "File name:"},
    {32004, "Directories:"},
    {32005, "Drive %s doesn't exists"},
    {32006, "Can't read drive %s"},
    {32007, "Invalid file name. Please correct it"},
};

}  // namespace

// The span views a static array and stays valid for the whole run.
std::span<const StringResource> ToolkitStrings() { return kStrings; }

}  // namespace vez
