#pragma once
// TBufferList: the named buffers in the order they were made. Names match by
// the locale's case-insensitive comparison ("Данные" finds "ДАННЫЕ"). The
// list owns its buffers; they are the program's, so a script cannot Free one
// behind the list's back (DeleteBuffer is the way).

#include "codelib/buffer.h"

#include <QStringView>
#include <memory>
#include <vector>

namespace codelib {

class TBufferList : public rtl::TObject {
    KS_RTL_CLASS(TBufferList, "TBufferList", rtl::TObject)
public:
    TBufferList() = default;
    ~TBufferList() override;

    // The buffer of that name, made and appended when there is none.
    TBuffer* AddBuffer(QStringView name);
    // The first buffer of that name, or nullptr.
    TBuffer* GetBuffer(QStringView name) const;
    // Frees and removes the first buffer of that name; nothing when absent.
    void DeleteBuffer(QStringView name);
    // Frees and removes every buffer, the last first.
    void DeleteAllBuffers();

    int Count() const noexcept { return static_cast<int>(buffers_.size()); }

private:
    std::vector<std::unique_ptr<TBuffer>>::const_iterator find(QStringView name) const;
    std::vector<std::unique_ptr<TBuffer>> buffers_;
};

// The process's list: made on first call (user-interface thread), freed by
// the program's clean-up.
TBufferList* Buffers();

} // namespace codelib
