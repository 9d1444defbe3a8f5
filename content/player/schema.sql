-- Empty player database template. Columns stay nullable: new rows are made by inserting only the id and then updating every column.

CREATE TABLE user (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "level" INTEGER,
  "exp" INTEGER,
  "alchemy_level" INTEGER,
  "alchemy_exp" INTEGER,
  "money" INTEGER,
  "title" INTEGER,
  "pay_item" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER,
  "ap_recover_at" INTEGER,
  "nickname" TEXT,
  "version" INTEGER
);

CREATE TABLE user_ext (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "display_id" TEXT,
  "login_token" TEXT,
  "updated_at" INTEGER,
  "data_saved_at" INTEGER
);

CREATE TABLE user_pay_history (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "display_id" TEXT,
  "type" INTEGER,
  "num" INTEGER,
  "created_at" INTEGER
);

CREATE TABLE user_tutorial (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "tutorial_id" INTEGER,
  "cleared" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_item (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "item_id" INTEGER,
  "quality" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

-- One row per item ever owned: the unique item_id lets the first-acquisition INSERT OR IGNORE
-- absorb repeats instead of growing the table with every piece.
CREATE TABLE user_item_collection (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "item_id" INTEGER UNIQUE,
  "created_at" INTEGER
);

CREATE TABLE user_compound (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "item_id" INTEGER,
  "count" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE User_City_Shop_Item (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "city_shop_item_id" INTEGER,
  "city_shop_id" INTEGER,
  "item_id" INTEGER,
  "num" INTEGER,
  "count" INTEGER,
  "updated_at" INTEGER,
  "is_new" INTEGER,
  "created_at" INTEGER
);

CREATE TABLE user_map_object (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "map_object_id" INTEGER,
  "user_id" INTEGER,
  "is_new" INTEGER,
  "is_info" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_area (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "area_id" INTEGER,
  "user_id" INTEGER,
  "in_adventure" INTEGER,
  "is_new" INTEGER,
  "clear_count" INTEGER,
  "current_step" INTEGER,
  "got_step_info" TEXT,
  "step_info" TEXT,
  "dungeon_id" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER,
  "finished_at" INTEGER
);

CREATE TABLE user_companion (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "companion_id" INTEGER,
  "user_id" INTEGER,
  "level" INTEGER,
  "exp" INTEGER,
  "in_adventure" INTEGER,
  "dungeon_id" INTEGER,
  "area_id" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_battle (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "area_id" INTEGER,
  "user_id" INTEGER,
  "dungeon_id" INTEGER,
  "next_step" INTEGER,
  "step_index" INTEGER,
  "in_battle" INTEGER,
  "enemy_group_id" INTEGER,
  "enemy_party_id" INTEGER,
  "user_hp" INTEGER,
  "party_hp1" INTEGER,
  "party_hp2" INTEGER,
  "party_hp3" INTEGER,
  "user_mp" INTEGER,
  "party_mp1" INTEGER,
  "party_mp2" INTEGER,
  "party_mp3" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_equipment (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "chara_id" INTEGER,
  "item_id" INTEGER,
  "quality" INTEGER,
  "category" TEXT,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_city_object (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "city_object_id" INTEGER,
  "user_id" INTEGER,
  "is_new" INTEGER,
  "is_info" INTEGER,
  "is_close" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_mission (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "mission_id" INTEGER,
  "received" INTEGER,
  "cleared" INTEGER,
  "show_message_before" INTEGER,
  "show_message_after" INTEGER,
  "received_reward" INTEGER,
  "clear_count" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER,
  "expire_at" INTEGER
);

CREATE TABLE user_shop_info (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "shop_level" INTEGER,
  "check_sell_time" INTEGER,
  "enough_stock_item" INTEGER,
  "prev_sell_num" INTEGER,
  "prev_sell_time" INTEGER,
  "prev_sell_price" INTEGER,
  "total_price" INTEGER,
  "total_num" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER,
  "total_visitor" INTEGER,
  "prev_visitor" INTEGER
);

CREATE TABLE user_shop_item (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_item_id" INTEGER,
  "user_id" INTEGER,
  "item_id" INTEGER,
  "quality" INTEGER,
  "is_sold" INTEGER,
  "price" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_shop_item_category (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "item_id" INTEGER,
  "next_sell_time" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);

CREATE TABLE user_shop_sell_category (
  "id" INTEGER PRIMARY KEY AUTOINCREMENT,
  "user_id" INTEGER,
  "category" TEXT,
  "sub_category" TEXT,
  "num" INTEGER,
  "price" INTEGER,
  "visitor" INTEGER,
  "created_at" INTEGER,
  "updated_at" INTEGER
);
