#include "app/pembelianfrm.h"

namespace app {

// Windows register here as they are built; menu items without an opener say so when chosen.
void registerOpeners(TPembelianFrm& frame) {
    (void)frame;
}

}  // namespace app
