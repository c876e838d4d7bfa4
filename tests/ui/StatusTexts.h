#pragma once

#include <QString>

// The status line's texts as the user sees them, written out here so that the tests check
// the window's own table against them.
inline const QString kNoPin = "   System Ready [ No PIN Set ]";
inline const QString kStartTest = "   System Ready : Start Test ";
inline const QString kSetPrompt = "   System Ready : Set PIN [ 8 Digits ] = ";
inline const QString kVerifyPrompt = "   System Ready : Verify PIN [ 8 Digits ] = ";
inline const QString kTestPrompt = "   System Ready : Start Test [ 8 Digits ] = ";
inline const QString kCompleted = "   System Ready : Test Completed ";
inline const QString kInvalid = "   Error : InValid PIN Number ";
inline const QString kNonNumeric = "   Error : Non-Numeric Input ";
