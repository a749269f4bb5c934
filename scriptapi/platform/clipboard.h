#pragma once
// TClipboard: the platform's clipboard object over the clipboard seam
// (clipboardservice.h), running as the Unicode control set's "TTntClipboard":
// AsText reads the UTF-16 text (the 8-bit text converted when there is none)
// and writes both forms. Open and Close nest; every operation opens and
// closes around itself. A clipboard another program holds raises Exception
// "Cannot open clipboard".

#include "platform/rtl/component.h"
#include "platform/rtl/handles.h"
#include "platform/rtl/persistent.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace scriptapi {

class TClipboard : public rtl::TPersistent {
    KS_RTL_CLASS(TClipboard, "TTntClipboard", rtl::TPersistent)
public:
    TClipboard();
    ~TClipboard() override;

    void Open();
    void Close();
    void Clear();
    bool HasFormat(std::uint16_t format);
    int FormatCount();
    // Raises EListError "List index out of bounds (%d)" for a bad index.
    std::uint16_t Formats(int index);

    QString AsText();
    void SetAsText(const QString& text);
    // 8-bit text from the script's buffer.
    void SetTextBuf(const std::string& text);

    // The data of a format as a memory handle that the clipboard keeps
    // until its contents change; 0 when the format is not there.
    rtl::Handle GetAsHandle(std::uint16_t format);
    // Stores the data behind a memory handle (GetAsHandle's, or any other
    // global-memory block, platform/win/globalmemory.h); any other
    // handle raises EInvalidOperation "Invalid clipboard data handle".
    void SetAsHandle(std::uint16_t format, rtl::Handle value);

    // A component written in the program's own format; read back as a new
    // component owned by owner (and placed on parent when both are controls).
    void SetComponent(rtl::TComponent* component);
    rtl::TComponent* GetComponent(rtl::TComponent* owner, rtl::TComponent* parent);

    // A picture (a graphic or a TPicture's graphic) is stored as CF_DIB;
    // anything else raises EConvertError.
    void Assign(rtl::TPersistent* source) override;

    // The program's single clipboard object, made on first use.
    static TClipboard* instance();

protected:
    // A bitmap or picture takes the clipboard's CF_DIB picture; without one
    // (or with one that is not a bitmap) EConvertError "Cannot assign a
    // TTntClipboard to a <class>".
    void AssignTo(rtl::TPersistent* dest) override;

private:
    struct Block;
    void setBuffer(std::uint16_t format, const QByteArray& bytes);
    void dropBlocks();

    int openCount_ = 0;
    bool emptied_ = false;
    std::vector<std::unique_ptr<Block>> blocks_;
};

} // namespace scriptapi
