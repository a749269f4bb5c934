#pragma once
// The class tables of TPSImport_Classes, one file per family of classes.

#include "scriptapi/platform/bindingtables.h"

namespace scriptapi::classes {

// classes_objects.cpp
extern const ClassTable kTBits, kTPersistent, kTCollectionItem, kTCollection, kTComponent,
    kTBasicAction;
// classes_lists.cpp
extern const ClassTable kTStrings, kTStringList, kTAnsiStrings, kTWideStrings___, kTWideStrings,
    kTWideStringList, kTBufferedAnsiString, kTBufferedWideString;
// classes_streams.cpp
extern const ClassTable kTStream, kTHandleStream, kTFileStream, kTCustomMemoryStream,
    kTMemoryStream, kTResourceStream, kTParser;

} // namespace scriptapi::classes
