#pragma once
// TPSImport_BalloonHint (place 45): the balloon's constant and types, the
// class TBalloonHint (codelib/balloonhint.h; scripts make their own with
// TComponent's Create) and the routine Balloon, the program's shared
// balloon (host/appservices.h), which scripts may use but not free.
//
// A run's handlers on the shared balloon end with the run: when its
// executor goes, every event of the balloon that holds one of its script
// procedures is cleared, and the click event gets the program's own handler
// (CancelHint) back, so a later click still closes the balloon.

#include "platform/pascal/psplugin.h"

namespace scriptapi {

class TPSImport_BalloonHint final : public pascal::TPSPlugin {
public:
    const char* name() const override { return "TPSImport_BalloonHint"; }
    void CompileImport(pascal::Compiler& compiler) override;
    void ExecImport(pascal::Executor& exec) override;
};

} // namespace scriptapi
