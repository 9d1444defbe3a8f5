#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace art {

/// \brief What a placeholder picture shows; the painter draws each kind in its own way.
enum class PictureKind {
    ItemIcon,
    FaceSheet,
    CharaSheet,
    Enemy,
    MapIcon,
    MapIconHighlight,
    ShopIcon,
    Background,
    Splash,
    Banner,
    Badge,
    Emotion,
    Button,
    Frame,
    Dice,
    MyShopRoom,
};

/// \brief One picture to write, with its size in points (the large folder doubles it).
struct Picture {
    std::string path;
    PictureKind kind = PictureKind::Background;
    int widthPt = 0;
    int heightPt = 0;
    std::string label;
    int seed = 0;
};

/// \brief The list of every picture the game data and the screens name.
class PicturePlan {
public:
    /// Reads the master data sources ("<table>.tsv" and "<table>.<part>.tsv") of these folders.
    static PicturePlan fromData(const std::vector<std::filesystem::path>& dataFolders);

    const std::vector<Picture>& pictures() const { return pictures_; }

    /// Face and walk-sheet geometry the screens cut cells from.
    static constexpr int kFaceCellPt = 48;
    static constexpr int kFaceColumns = 4;
    static constexpr int kCharaCellPt = 32;
    static constexpr int kCharaColumns = 6;
    static constexpr int kCharaRows = 4;

private:
    using Rows = std::vector<std::map<std::string, std::string>>;
    static Rows rowsOf(const std::vector<std::filesystem::path>& folders, const std::string& table);
    void add(std::string path, PictureKind kind, int w, int h, std::string label, int seed);
    /// The battle screen's own pictures (BattlePictures.cpp).
    void addBattlePictures();

    std::vector<Picture> pictures_;
    std::map<std::string, std::size_t> byPath_;
};

}  // namespace art
