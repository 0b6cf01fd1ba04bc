-- A records file as the first version of the game wrote it (schema 1): two sessions, one of
-- them killed before End, with three jackpots.
PRAGMA user_version = 1;
CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    started INTEGER NOT NULL,
    ended INTEGER,
    updated INTEGER NOT NULL,
    spins INTEGER NOT NULL,
    points INTEGER NOT NULL
);
CREATE TABLE jackpots (
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL REFERENCES sessions(id),
    time INTEGER NOT NULL,
    spin INTEGER NOT NULL,
    spins_since_previous INTEGER NOT NULL,
    mode_before TEXT NOT NULL,
    presentation TEXT NOT NULL,
    notice TEXT NOT NULL,
    re_lottery INTEGER NOT NULL,
    kakuhen_after INTEGER NOT NULL
);
INSERT INTO sessions VALUES (1, 1765000000000, 1765000600000, 1765000600000, 120, -56);
INSERT INTO sessions VALUES (2, 1765090000000, NULL, 1765090300000, 40, -440);
INSERT INTO jackpots VALUES (1, 1, 1765000300000, 61, 61, 'normal', 'group_super', 'group', 0, 1);
INSERT INTO jackpots VALUES (2, 1, 1765000320000, 63, 2, 'kakuhen', 'super', 'ion', 1, 1);
INSERT INTO jackpots VALUES (3, 1, 1765000340000, 66, 3, 'kakuhen', 'normal', 'none', 0, 0);
