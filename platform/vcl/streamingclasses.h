#pragma once
// The visual classes that component streams may create (rtl::RegisterClass),
// with the published properties every control streams: Left, Top, Width,
// Height, Visible, Enabled, Hint and the caption. vcl::initialize calls it.

namespace vcl {

void registerStreamingClasses();

} // namespace vcl
