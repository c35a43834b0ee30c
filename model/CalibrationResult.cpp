/*
 * Maps each calibration outcome to the sentence shown to the user.
 */
#include "model/CalibrationResult.h"

CString CalibrationResultText(CalibrationResult result) {
    switch (result) {
        case CalibrationResult::Done:
            return CString();
        case CalibrationResult::NoSingleLine:
            return "校正する距離線を1本だけ選択してください。";
        case CalibrationResult::LineTooShort:
            // The limit is printed from the constant the check uses, so the two cannot drift
            // apart.
            return CString::Formatted("%.0fピクセル未満の線では校正できません。",
                                      kMinCalibrationPixels);
        case CalibrationResult::BadLength:
            return "正しい長さを入力してください。";
        case CalibrationResult::BadUnit:
            return "この単位では校正できません。";
        case CalibrationResult::NoResolution:
            return "この画像には校正できる解像度がありません。";
        case CalibrationResult::OutOfRange:
            return "この長さでは解像度が範囲を超えます。";
    }
    // Reached only by a value outside the enumeration.
    return CString();
}
