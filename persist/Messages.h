#pragma once
// The texts that the file formats show the user.

namespace persist {

// A project file cannot be opened for reading or created for writing.
constexpr const char kCannotOpenFile[] = "ファイルをオープンできません";
// A project file ends before "/END" or holds a malformed record.
constexpr const char kBadProjectFormat[] = "プロジェクトファイルの形式が正しくありません。";
// A project was read, but a block after its "/END" was damaged and is ignored:
// notes for the status bar, not failures.
constexpr const char kDamagedCalibration[] =
    "プロジェクトファイルの校正情報が壊れていたため、無視しました。";
constexpr const char kDamagedProjectBlock[] =
    "プロジェクトファイルの末尾の追加情報が壊れていたため、無視しました。";
// The settings file cannot be written.
constexpr const char kSettingsWriteFailed[] = "iniファイル作成を失敗しました。";

}  // namespace persist
