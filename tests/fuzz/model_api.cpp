// The table of model_api.h, taken from the build's own headers: a change
// of a signature there fails to compile here.
#include "tests/fuzz/model_api.h"

#include "finders/finders.h"
#include "model/model.h"
#include "model/poly.h"

namespace valkaron {

const model_fuzz::ModelApi model_api = {
    VALKARON_EXT_HARDWARE != 0,
    LEXF,
    LEXFPRIME,
    LEXFDOUBLEPRIME,
    POLY1,
    POLY4,
    POLY5,
    poly::g4,
    poly::g5,
    HALLEY_G,
    NEWTONSMETHOD,
    BISECTIONMETHOD,
    SECANTMETHOD,
    HALLEYSMETHOD,
    HOUSEHOLDERS,
    SCHRODERS,
};

}  // namespace valkaron
