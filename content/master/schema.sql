-- Master game data: read-only at run time, rebuilt from content/master/data/ by the database builder.

CREATE TABLE Level (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "level" INTEGER,
  "exp" INTEGER,
  "total_exp" INTEGER,
  "power" INTEGER
);

CREATE TABLE alchemy_level (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "level" INTEGER,
  "exp" INTEGER,
  "total_exp" INTEGER
);

CREATE TABLE Title (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "exp" INTEGER,
  "level" INTEGER
);

CREATE TABLE system_text (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "key" TEXT,
  "text" TEXT
);

CREATE TABLE Text (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "key" TEXT,
  "chara" INTEGER,
  "index" INTEGER,
  "align" INTEGER,
  "time" INTEGER,
  "event" INTEGER,
  "text" TEXT
);

CREATE TABLE Script (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "key" TEXT,
  "data" TEXT
);

CREATE TABLE Tutorial (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT
);

CREATE TABLE update_sql (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "version" INTEGER,
  "sql" TEXT
);

CREATE TABLE Item (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "type" TEXT,
  "category" TEXT,
  "sub_category" TEXT,
  "my_shop_price" INTEGER,
  "sell_time" INTEGER,
  "rare" INTEGER
);

CREATE TABLE Compound (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "m_id1" INTEGER,
  "m_val1" INTEGER,
  "m_id2" INTEGER,
  "m_val2" INTEGER,
  "m_id3" INTEGER,
  "m_val3" INTEGER,
  "m_id4" INTEGER,
  "m_val4" INTEGER,
  "m_id5" INTEGER,
  "m_val5" INTEGER,
  "r_id" INTEGER,
  "r_val" INTEGER,
  "level" INTEGER,
  "cost" INTEGER,
  "exp" INTEGER,
  "type" TEXT
);

CREATE TABLE Compound_Item (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "a" REAL,
  "b" REAL,
  "c" REAL,
  "d" REAL,
  "e" REAL,
  "f" REAL,
  "g" REAL,
  "h" REAL
);

CREATE TABLE Recipe (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "compound_id" INTEGER,
  "item_id" INTEGER
);

CREATE TABLE city (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "x" REAL,
  "y" REAL,
  "pos_x" REAL,
  "pos_y" REAL,
  "bgm" TEXT,
  "lock" INTEGER
);

CREATE TABLE city_object (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "city_id" INTEGER,
  "name" TEXT,
  "x" REAL,
  "y" REAL,
  "type" TEXT,
  "value" INTEGER,
  "value_str" TEXT,
  "lock" INTEGER,
  "anim" INTEGER,
  "minX" INTEGER,
  "maxX" INTEGER,
  "minY" INTEGER,
  "maxY" INTEGER
);

CREATE TABLE city_shop (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "city_id" INTEGER,
  "name" TEXT
);

CREATE TABLE City_Shop_Item (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "city_shop_id" INTEGER,
  "item_id" INTEGER,
  "price" INTEGER,
  "first_num" INTEGER,
  "next_num" INTEGER,
  "num_random" INTEGER,
  "quality" INTEGER,
  "lock" INTEGER
);

CREATE TABLE mission (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "city_id" INTEGER,
  "chara_id" INTEGER,
  "emo_id" INTEGER,
  "x" INTEGER,
  "y" INTEGER,
  "loop" INTEGER,
  "title" TEXT,
  "detail" TEXT,
  "open_type" TEXT,
  "open_value1" INTEGER,
  "open_value2" INTEGER,
  "open_value3" INTEGER,
  "message_before" TEXT,
  "message_after" TEXT,
  "anim" INTEGER,
  "script_after" TEXT
);

CREATE TABLE mission_order (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "mission_id" INTEGER,
  "type" TEXT,
  "value1" INTEGER,
  "value2" INTEGER,
  "value3" INTEGER
);

CREATE TABLE mission_reward (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "mission_id" INTEGER,
  "type" TEXT,
  "value1" INTEGER,
  "value2" INTEGER,
  "value3" INTEGER
);

CREATE TABLE shop_level (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "level" INTEGER,
  "sell_num" INTEGER,
  "visitor_num" INTEGER,
  "cost" INTEGER,
  "sell_item_num" INTEGER
);

CREATE TABLE map_object (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "x" REAL,
  "y" REAL,
  "type" TEXT,
  "value" INTEGER,
  "lock" INTEGER,
  "name_offset" REAL
);

CREATE TABLE dungeon (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT
);

CREATE TABLE area (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "dungeon_id" INTEGER,
  "area_index" INTEGER,
  "name" TEXT,
  "detail" TEXT,
  "power" INTEGER,
  "bgm" TEXT,
  "map_scale" REAL
);

CREATE TABLE area_step (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "area_id" INTEGER,
  "step_id" INTEGER,
  "step_type" TEXT,
  "x" REAL,
  "y" REAL,
  "event_id" INTEGER,
  "normal_probability" INTEGER,
  "rare_probability" INTEGER,
  "enemy_probability" INTEGER,
  "enemy_group_id" INTEGER,
  "normal_num" INTEGER,
  "rare_num" INTEGER
);

CREATE TABLE area_enemy (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "enemy_group_id" INTEGER,
  "enemy_party_id" INTEGER,
  "probability" INTEGER
);

CREATE TABLE area_item_reward (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "area_id" INTEGER,
  "item_id" INTEGER,
  "type" TEXT,
  "num" INTEGER,
  "quality" INTEGER,
  "probability" INTEGER,
  "is_first" INTEGER
);

CREATE TABLE Chara (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "city_id" INTEGER,
  "sprite_name" TEXT,
  "full_name" TEXT
);

CREATE TABLE Companion (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "chara_id" INTEGER,
  "collect_detail" TEXT,
  "collect_category" TEXT,
  "collect_sub_category" TEXT,
  "collect_num" INTEGER,
  "collect_probability" INTEGER,
  "price" INTEGER
);

CREATE TABLE battle_status (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "chara_id" INTEGER,
  "base_hp" INTEGER,
  "base_mp" INTEGER,
  "base_atk" INTEGER,
  "base_def" INTEGER,
  "base_agi" INTEGER,
  "base_matk" INTEGER,
  "base_mdef" INTEGER,
  "base_luck" INTEGER,
  "max_hp" INTEGER,
  "max_mp" INTEGER,
  "max_atk" INTEGER,
  "max_def" INTEGER,
  "max_agi" INTEGER,
  "max_matk" INTEGER,
  "max_mdef" INTEGER,
  "max_luck" INTEGER
);

CREATE TABLE enemy (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "name" TEXT,
  "name_strlen" INTEGER,
  "level" INTEGER,
  "exp" INTEGER,
  "hp" INTEGER,
  "mp" INTEGER,
  "atk_type" TEXT,
  "atk" INTEGER,
  "def" INTEGER,
  "agi" INTEGER,
  "matk" INTEGER,
  "mdef" INTEGER,
  "luck" INTEGER,
  "none_atk" REAL,
  "fire_atk" REAL,
  "water_atk" REAL,
  "wood_atk" REAL,
  "wind_atk" REAL,
  "light_atk" REAL,
  "dark_atk" REAL,
  "none_def" REAL,
  "fire_def" REAL,
  "water_def" REAL,
  "wood_def" REAL,
  "wind_def" REAL,
  "light_def" REAL,
  "dark_def" REAL,
  "sprite_name" TEXT,
  "scale" REAL
);

CREATE TABLE enemy_party (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "enemy_id1" INTEGER,
  "enemy_id2" INTEGER,
  "enemy_id3" INTEGER,
  "type" TEXT
);

CREATE TABLE enemy_reward (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "enemy_id" INTEGER,
  "probability" INTEGER,
  "type" TEXT,
  "value1" INTEGER,
  "value2" INTEGER,
  "value3" INTEGER
);

CREATE TABLE skill (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "chara_id" INTEGER,
  "level" INTEGER,
  "name" TEXT,
  "detail" TEXT,
  "type" TEXT,
  "effect" TEXT,
  "target" INTEGER,
  "hp" REAL,
  "mp" REAL,
  "atk" REAL,
  "def" REAL,
  "matk" REAL,
  "mdef" REAL,
  "agi" REAL,
  "luck" REAL,
  "use_mp" REAL,
  "none" REAL,
  "fire" REAL,
  "water" REAL,
  "wood" REAL,
  "wind" REAL,
  "light" REAL,
  "dark" REAL,
  "turn" INTEGER
);

CREATE TABLE equipment (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "item_id" INTEGER,
  "category" TEXT,
  "type" TEXT,
  "atk_type" TEXT,
  "effect" TEXT,
  "target" TEXT,
  "hp" REAL,
  "mp" REAL,
  "atk" REAL,
  "def" REAL,
  "matk" REAL,
  "mdef" REAL,
  "agi" REAL,
  "luck" REAL,
  "none" REAL,
  "fire" REAL,
  "water" REAL,
  "wood" REAL,
  "wind" REAL,
  "light" REAL,
  "dark" REAL,
  "allow_chara" TEXT
);
