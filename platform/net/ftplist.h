#pragma once
// TFTPListRec and TFTPList: the entries of an FTP directory listing. The
// listing's lines are matched against masks, one line format each (Unix
// "ls -l" and MS-DOS/IIS by default; scripts may add their own to Masks);
// the first mask that fits a line makes its record, lines no mask fits go
// to UnparsedLines. The mask language is in FTP.md (and ftplist.cpp).

#include "platform/rtl/datetime.h"
#include "platform/rtl/object.h"
#include "platform/rtl/stringlist.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {

class TFTPListRec : public rtl::TObject {
    KS_RTL_CLASS(TFTPListRec, "TFTPListRec", rtl::TObject)
public:
    virtual void Assign(const TFTPListRec* value);

    std::string FileName;
    bool Directory = false;
    bool Readable = false;
    int64_t FileSize = 0;
    rtl::TDateTime FileTime = 0;
    std::string OriginalLine; // the listing line the record comes from
    std::string Mask;         // the mask that read it
    std::string Permission;   // the permission word as listed
};

class TFTPList : public rtl::TObject {
    KS_RTL_CLASS(TFTPList, "TFTPList", rtl::TObject)
public:
    TFTPList();
    ~TFTPList() override;

    // Drops the records and the lines (Masks stay).
    virtual void Clear();
    virtual int Count() const { return int(List.size()); }
    virtual void Assign(const TFTPList* value);
    // Parses Lines into records, replacing the earlier ones.
    virtual void ParseLines();

    // nullptr outside 0..Count()-1.
    TFTPListRec* Items(int index) const;

    rtl::TStringList* Lines() const { return lines_.get(); }
    rtl::TStringList* Masks() const { return masks_.get(); }
    rtl::TStringList* UnparsedLines() const { return unparsed_.get(); }

    // The records, owned by the list.
    std::vector<std::unique_ptr<TFTPListRec>> List;

    // Matches one line against one mask; fills rec on success. now is the
    // local time that dates without a year are read against.
    static bool parseLine(const std::string& line, const std::string& mask, TFTPListRec& rec,
                          rtl::TDateTime now);

private:
    std::unique_ptr<rtl::TStringList> lines_, masks_, unparsed_;
};

} // namespace net
