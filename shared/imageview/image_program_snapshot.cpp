#include "imageview/image_program_snapshot.h"

#include <algorithm>

TImageProgram TakeImageProgram(const TImageOperations& operations, TUndoRedo& history, TSize displaySize,
                               TPoint resolution) {
    history.SortByOrder();
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(history.AddedCount, 0)), history.UndoList.size());
    std::vector<TURCommandPtr> commands(history.UndoList.begin(),
                                        history.UndoList.begin() + static_cast<std::ptrdiff_t>(count));
    return TakeImageProgram(operations, std::move(commands), displaySize, resolution);
}
