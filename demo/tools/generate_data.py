#!/usr/bin/env python3
"""Writes the demo server's catalogue files under demo/data/.

Run it again after editing the tables below: python3 demo/tools/generate_data.py
Every name here is invented. Dates of shows and events are day offsets from the day the
server starts, so the sample season never goes stale.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data"))

AREAS = [
    {"id": 1, "title": "Harbour District"},
    {"id": 2, "title": "Old Town"},
    {"id": 3, "title": "Riverside"},
]

AREA_CENTRES = {1: (40.7465, -74.0052), 2: (40.7398, -74.0027), 3: (40.7521, -73.9948)}

# id, title, area, street, hours, paid, phone, email, website, excerpt
GALLERIES = [
    (1, "Quillon Print Works", 1, "3 Dock Row", "Wed-Sun 11:00-18:00", 0, "+1 555 0101", "prints@quillon.example", "", "Letterpress and etching in a former ship chandlery."),
    (2, "Ropewalk Nine", 1, "9 Ropewalk", "Thu-Sun 12:00-19:00", 0, "", "", "https://ropewalknine.example", "Young painters in a long, narrow hall."),
    (3, "North Hall Gallery", 1, "12 Quay Street", "Tue-Sun 10:00-18:00", 1, "+1 555 0142", "hello@northhall.example", "https://northhall.example", "Harbour-side space for new painting."),
    (4, "Atelier Verde", 2, "48 Mill Lane", "Sat-Sun 11:00-17:00", 0, "", "", "https://atelierverde.example", "A studio gallery above a plant shop."),
    (5, "The Loft Space", 3, "7 Rope Walk", "Wed-Sat 12:00-20:00", 1, "+1 555 0177", "loft@loftspace.example", "https://loftspace.example", "Sculpture and installation under the old roof beams."),
    (6, "Galerie Sud", 2, "88 High Street", "By appointment", 0, "+1 555 0160", "", "", "A private room for drawing and works on paper."),
    (7, "Lantern Vaults", 2, "2 Chapel Steps", "Tue-Sat 10:00-17:00", 1, "+1 555 0188", "vaults@lantern.example", "https://lanternvaults.example", "Three brick vaults for light and video work."),
    (8, "Tidewater Rooms", 1, "31 Pilot Lane", "Tue-Sun 11:00-18:00", 0, "+1 555 0119", "rooms@tidewater.example", "https://tidewaterrooms.example", "Photography with a view of the water."),
    (9, "Copperleaf Annex", 3, "15 Foundry Yard", "Thu-Mon 12:00-18:00", 0, "+1 555 0135", "annex@copperleaf.example", "", "Metalwork, casting and the odd printing press."),
    (10, "Meridel Arts", 2, "60 Market Row", "Mon-Sat 10:00-18:00", 1, "+1 555 0150", "info@meridel.example", "https://meridelarts.example", "The old town's largest commercial gallery."),
    (11, "Brightwater Collective", 1, "5 Net Loft Lane", "Fri-Sun 12:00-18:00", 0, "", "hello@brightwater.example", "https://brightwater.example", "An artist-run space shared by eleven members."),
    (12, "The Orangery Rooms", 3, "1 Garden Walk", "Tue-Sun 10:00-17:00", 0, "+1 555 0124", "", "https://orangeryrooms.example", "Glass walls, long light, large canvases."),
    (13, "Old Mint Gallery", 2, "22 Coin Street", "Tue-Sat 11:00-18:00", 1, "+1 555 0111", "desk@oldmint.example", "https://oldmint.example", "Modern masters and estate sales in the former mint."),
    (14, "Cobble & Frame", 2, "4 Tanner's Court", "Wed-Sun 11:00-17:00", 0, "+1 555 0193", "shop@cobbleframe.example", "", "A framer's shop with a small gallery at the back."),
    (15, "Saltbox Gallery", 1, "18 Gull Street", "Thu-Sun 11:00-17:00", 0, "+1 555 0146", "", "", "Coastal painting in a white clapboard house."),
    (16, "Weir Street Studios", 3, "40 Weir Street", "Sat-Sun 12:00-18:00", 0, "", "open@weirstudios.example", "https://weirstudios.example", "Twenty studios that open their doors each weekend."),
    (17, "Indigo Door", 2, "11 Dyer's Lane", "Tue-Sat 10:00-18:00", 0, "+1 555 0171", "hello@indigodoor.example", "https://indigodoor.example", "Textiles and colour, behind a door you cannot miss."),
    (18, "Kiln Yard", 3, "8 Potter's Row", "Wed-Sun 10:00-16:00", 0, "+1 555 0129", "", "https://kilnyard.example", "Ceramics fired on site."),
    (19, "Ferry Point Arts", 1, "1 Ferry Point", "Daily 10:00-18:00", 1, "+1 555 0105", "info@ferrypoint.example", "https://ferrypointarts.example", "The first gallery you see from the ferry."),
    (20, "Lamplighter Gallery", 2, "27 Lamp Street", "Tue-Sun 12:00-20:00", 0, "+1 555 0164", "lamp@lamplighter.example", "", "Evening openings and night drawing classes."),
    (21, "Chalkline Gallery", 3, "33 Mason Road", "Thu-Sat 11:00-18:00", 0, "", "", "https://chalkline.example", "Drawing in all its forms."),
    (22, "The Boathouse", 3, "2 Slipway", "Sat-Sun 11:00-17:00", 0, "+1 555 0157", "crew@boathouse.example", "", "Large installations in a working boathouse."),
    (23, "Millrace Gallery", 3, "14 Millrace Lane", "Tue-Sat 10:00-17:00", 0, "+1 555 0138", "millrace@mail.example", "https://millrace.example", "A quiet room beside the old water wheel."),
    (24, "Granary Contemporary", 2, "9 Granary Square", "Tue-Sun 10:00-18:00", 1, "+1 555 0182", "visit@granary.example", "https://granarycontemporary.example", "Five floors of contemporary art in a grain store."),
    (25, "Stillwater Projects", 1, "6 Basin Walk", "Fri-Mon 12:00-18:00", 0, "", "projects@stillwater.example", "https://stillwater.example", "Short, sharp shows by invited curators."),
]

# Offsets (latitude, longitude) from the area centre; gallery 3 and 6 sit at the centres.
OFFSETS = [(0.0009, 0.0011), (-0.0012, 0.0007), (0.0, 0.0), (0.0021, -0.0018), (0.0, 0.0),
           (0.0, 0.0), (-0.0014, 0.0016), (0.0017, -0.0008), (0.0011, 0.0019), (0.0008, -0.0014),
           (-0.0019, -0.0006), (-0.0010, 0.0012), (0.0015, 0.0009), (-0.0006, -0.0021), (0.0024, 0.0004),
           (0.0018, -0.0016), (-0.0021, 0.0003), (-0.0016, -0.0011), (-0.0027, -0.0015), (0.0004, 0.0025),
           (0.0006, 0.0022), (-0.0008, -0.0024), (0.0026, 0.0010), (-0.0025, 0.0019), (0.0013, 0.0030)]

# id, name, gender, born, died, what they do, excerpt
ARTISTS = [
    (201, "Mara Quell", "Female", "1971-06-02", "", "painter", "Painter of interiors and coastal light."),
    (202, "Ivo Tarn", "Male", "1958-11-20", "2019-03-04", "sculptor", "Sculptor who carved driftwood and cast it in bronze."),
    (203, "Lena Okafor", "Female", "1986-02-14", "", "photographer", "Photographer of harbours at night."),
    (204, "Tomas Reyl", "Male", "1979-09-09", "", "painter", "Paints the town's roofs from the bell tower."),
    (205, "Anouk Veder", "Female", "1990-04-27", "", "printmaker", "Printmaker working in linocut and monotype."),
    (206, "Kasimir Plent", "Male", "1964-12-01", "", "sculptor", "Steel and rope, tension and weight."),
    (207, "Odile Marsh", "Female", "1948-07-18", "2021-10-02", "painter", "Abstract painter of the river's moods."),
    (208, "Juno Halvey", "Non-binary", "1993-03-30", "", "video artist", "Video and light in darkened rooms."),
    (209, "Rafael Imbert", "Male", "1982-05-05", "", "photographer", "Portraits of the people who work the docks."),
    (210, "Sigrid Lowe", "Female", "1975-01-22", "", "ceramicist", "Thrown and broken vessels, mended in gold leaf."),
    (211, "Bram Oduya", "Male", "1988-08-08", "", "painter", "Large portraits in a palette of rust and blue."),
    (212, "Petra Quinlan", "Female", "1969-10-13", "", "textile artist", "Weaves maps of streets she has walked."),
    (213, "Caius Wendt", "Male", "1955-06-29", "", "painter", "Landscapes painted in one sitting, outdoors."),
    (214, "Nell Farrow", "Female", "1984-11-03", "", "draughtswoman", "Drawings in graphite, dense as weather."),
    (215, "Emrys Talbot", "Male", "1991-02-19", "", "sculptor", "Carves soft forms from hard stone."),
    (216, "Yara Belcourt", "Female", "1977-12-24", "", "photographer", "Long exposures of empty rooms."),
    (217, "Oren Sallis", "Male", "1962-04-11", "", "printmaker", "Woodcuts of boats, nets and gulls."),
    (218, "Ilse Marwood", "Female", "1983-09-17", "", "painter", "Still lifes with a quiet sense of humour."),
    (219, "Teodor Vance", "Male", "1970-03-08", "", "installation artist", "Builds rooms inside rooms."),
    (220, "Wren Ashdown", "Non-binary", "1995-07-01", "", "painter", "Bright abstracts on found wood."),
    (221, "Delphine Corr", "Female", "1966-05-25", "", "sculptor", "Figures in wax and plaster, life size."),
    (222, "Hollis Grieve", "Male", "1987-10-30", "", "photographer", "Street photographs in black and white."),
    (223, "Maren Solvik", "Female", "1973-08-14", "", "painter", "Northern light on bare walls."),
    (224, "Luca Penhallow", "Male", "1980-01-06", "", "ceramicist", "Tall jars with glazes of the sea floor."),
    (225, "Agnes Thorley", "Female", "1939-02-02", "2015-06-21", "painter", "The town's best-loved painter of gardens."),
    (226, "Felix Armand", "Male", "1992-12-12", "", "video artist", "Short films of the tide coming in."),
    (227, "Rosa Keane", "Female", "1985-06-06", "", "printmaker", "Screenprints of signs and shopfronts."),
    (228, "Dario Vell", "Male", "1976-09-27", "", "painter", "Portraits of musicians mid-song."),
    (229, "Ines Harrow", "Female", "1989-04-04", "", "textile artist", "Quilts from sailcloth and old flags."),
    (230, "Soren Blaik", "Male", "1968-11-15", "", "sculptor", "Kinetic sculpture that moves with the wind."),
]

TYPES = [{"id": 1, "title": "Painting"}, {"id": 2, "title": "Sculpture"}, {"id": 3, "title": "Photography"},
         {"id": 4, "title": "Print"}, {"id": 5, "title": "Textile"}, {"id": 6, "title": "Ceramics"},
         {"id": 7, "title": "Video"}, {"id": 8, "title": "Drawing"}]
GENRES = [{"id": 5, "title": "Abstract"}, {"id": 6, "title": "Portrait"}, {"id": 7, "title": "Landscape"},
          {"id": 8, "title": "Still life"}, {"id": 9, "title": "Interior"}, {"id": 10, "title": "Urban"}]

TYPE_OF = {"painter": 1, "sculptor": 2, "photographer": 3, "printmaker": 4, "textile artist": 5,
           "ceramicist": 6, "video artist": 7, "draughtswoman": 8, "installation artist": 2}
MEDIUM_OF = {1: "Oil on linen", 2: "Bronze", 3: "Archival pigment print", 4: "Linocut on paper",
             5: "Woven wool and linen", 6: "Stoneware", 7: "Single-channel video", 8: "Graphite on paper"}

# id, title, gallery, opens, closes, artists, excerpt; 101-104 are the shows of the examples.
EXHIBITIONS = [
    (101, "Light and Matter", 3, -20, 45, [201, 202], "Ten painters on northern light, from dawn studies to nocturnes."),
    (102, "Tidal Forms", 5, -12, 30, [202, 206], "Sculpture and sound on the turn of the tide."),
    (103, "Paper Cities", 1, -5, 60, [205, 217], "Printed streets, folded maps and cut-paper skylines."),
    (104, "Night Garden", 6, -2, 70, [208], "Light installations in the old greenhouse."),
    (105, "Harbour Faces", 8, -30, 14, [209, 203], "Portraits of the people who keep the harbour running."),
    (106, "Rust and Blue", 2, -8, 40, [211], "New portraits in two colours."),
    (107, "Bell Tower Views", 10, -15, 21, [204], "The old town seen from above."),
    (108, "Mended", 18, -3, 55, [210, 224], "Broken pots and the art of repair."),
    (109, "Street Looms", 17, 4, 64, [212, 229], "Textiles that map the town."),
    (110, "Members' Preview: Winter Salon", 13, 35, 90, [225, 213, 218], "Modern masters, shown first to members."),
    (111, "Open Air", 12, -25, 10, [213], "Landscapes painted in one sitting."),
    (112, "Weather Drawings", 21, 2, 48, [214], "Graphite as dense as a storm front."),
    (113, "Soft Stone", 9, -40, 20, [215], "Marble that looks like cushions."),
    (114, "Empty Rooms", 7, -10, 50, [216], "Long exposures of rooms without people."),
    (115, "Nets and Gulls", 15, 7, 67, [217], "Woodcuts from the fish market."),
    (116, "Small Jokes", 20, -6, 36, [218], "Still lifes with a wink."),
    (117, "Rooms Within", 22, 10, 80, [219], "Walk into an installation of nested rooms."),
    (118, "Found Wood", 11, -18, 25, [220], "Bright abstracts on salvaged timber."),
    (119, "Life Size", 24, -9, 58, [221, 206], "Figures in wax, plaster and steel."),
    (120, "Monochrome Streets", 19, 14, 75, [222, 203], "Black and white photographs of the old town."),
    (121, "Northern Walls", 23, -4, 44, [223, 201], "Light on bare plaster."),
    (122, "Sea Floor Glazes", 18, 20, 85, [224], "Tall jars in the colours of deep water."),
    (123, "Gardens Remembered", 13, -60, -3, [225], "A look back at the town's painter of gardens."),
    (124, "Tide Films", 7, 25, 88, [226], "Short films of the tide coming in, on three screens."),
    (125, "Shopfronts", 14, -14, 28, [227], "Screenprints of signs that are no longer there."),
    (126, "Mid-Song", 16, 5, 35, [228], "Portraits of the town's musicians."),
    (127, "Sailcloth", 25, -1, 42, [229], "Quilts of old sails and flags."),
    (128, "Wind Machines", 22, -45, -10, [230], "Kinetic sculpture that the wind sets moving."),
    (129, "Harbour at Dusk and Other Scenes", 3, 50, 110, [201, 223], "Evening paintings of the waterfront."),
    (130, "River Moods", 4, -35, 5, [207], "Late abstract paintings of the river."),
]

# id, title, gallery, day, starts, ends, artists, excerpt
EVENTS = [
    (701, "Artist Talk: Mara Quell", 3, 10, "18:30", "20:00", [201], "The painter in conversation."),
    (702, "Night Walk: Harbour Galleries", 8, 3, "19:00", "21:30", [203], "A guided evening walk with open doors."),
    (703, "Printmaking Workshop", 1, 6, "14:00", "17:00", [205], "Make a linocut and print it."),
    (704, "Opening: Street Looms", 17, 4, "18:00", "21:00", [212, 229], "Drinks and first look at the show."),
    (705, "Kiln Opening", 18, 12, "11:00", "13:00", [210, 224], "The kiln is opened in front of visitors."),
    (706, "Film Night: Tide Films", 7, 26, "20:00", "22:00", [226], "The films on the big screen, with the artist."),
    (707, "Drawing Marathon", 21, 18, "10:00", "22:00", [214], "Twelve hours of drawing, drop in any time."),
    (708, "Curator's Tour: Light and Matter", 3, 1, "16:00", "17:00", [201, 202], "An hour in the show with the curator."),
    (709, "Open Studios Weekend", 16, 9, "12:00", "18:00", [204, 220], "Twenty studios open their doors."),
    (710, "Family Morning: Wind Machines", 22, -12, "10:00", "12:00", [230], "Build a small machine that moves in the wind."),
]

# 120 artwork titles, four per exhibition in order; 501-503 are the works of the examples.
TITLES = [
    "Blue Interior", "Salt Meridian", "Harbour at Dusk", "Window, North Side",
    "Driftwood Figure", "Bronze Tide", "Ebb", "Standing Wave",
    "Map of Lower Town", "Folded Street", "Paper Roofs", "Cut Skyline",
    "Greenhouse Glow", "Lantern Bed", "Night Fern", "Moth Light",
    "The Pilot", "Net Mender", "Crane Driver", "Harbour Master",
    "Rust Portrait I", "Rust Portrait II", "Blue Sitter", "The Ferryman's Daughter",
    "Roofs in Rain", "Bell Tower, Morning", "Chimneys", "Market from Above",
    "Gold Seam Bowl", "Mended Jar", "Kintsugi Cup", "Second Life",
    "Street Loom No. 1", "Walked Map", "Weft of Mill Lane", "Thread Square",
    "Winter Garden", "The Orchard Wall", "Lemons on a Plate", "Pewter Jug",
    "Hill in One Sitting", "Field After Rain", "Cliff Path", "Evening Meadow",
    "Front Coming In", "Graphite Sky", "Squall", "Barometer",
    "Marble Cushion", "Stone Pillow", "Soft Block", "Resting Form",
    "Empty Hall", "Room 12", "Stairwell at Noon", "Unmade Bed",
    "Three Gulls", "Herring Boat", "Net Loft", "Fish Market Dawn",
    "Teapot with a Grin", "Pears Arguing", "Solemn Egg", "Spoon at Rest",
    "Inner Room", "Corridor Within", "The Nested House", "Doorway to a Doorway",
    "Yellow Plank", "Orange Crate Abstract", "Found Panel No. 4", "Red Board",
    "Wax Figure, Standing", "Plaster Walker", "Steel Reader", "Seated Woman",
    "Coin Street at Night", "Old Town Steps", "Alley with Cat", "Wet Cobbles",
    "North Wall", "Plaster Light", "Afternoon on White", "Shadow of a Sash",
    "Deep Water Jar", "Abyssal Vase", "Green Glaze Column", "Kelp Urn",
    "Rose Garden, 1978", "Hollyhocks", "The Vicarage Garden", "Bench Under Apple Trees",
    "Incoming Tide", "Slack Water", "Spring Tide", "Tidal Clock",
    "Bakery Sign", "Ironmonger", "Haberdashery", "Cinema Marquee",
    "Fiddler, Mid-Song", "The Singer at the Anchor", "Accordion Player", "Choir Practice",
    "Sail Quilt", "Flag Patchwork", "Mainsail Blanket", "Signal Flags",
    "Wind Wheel", "Vane", "Turning Gull", "Breeze Engine",
    "Harbour Lights", "Quay at Evening", "Last Ferry", "Lamplit Jetty",
    "River in Grey", "Estuary Blue", "Flood Plain", "Slow Current",
]

TOURS = [
    {"id": 1, "title": "Harbour Galleries Walk", "address": "Meet at 12 Quay Street", "price": 25,
     "length": "2 hours", "time_range": "10:00 - 12:00", "galleries": [3, 1, 2, 8, 11],
     "exhibitions": [101, 103, 106, 105, 118],
     "description": "<p>A guided walk through <b>five</b> harbour galleries, with coffee on the quay.</p>"},
    {"id": 2, "title": "Old Town Studios", "address": "Meet at 48 Mill Lane", "price": 15,
     "length": "90 minutes",
     "time_range": "14:00 - 15:30", "galleries": [4, 10, 13, 17],
     "exhibitions": [107, 109, 130],
     "description": "<p>An afternoon round of the <i>old town's</i> studios and framers.</p>"},
    {"id": 3, "title": "Riverside by Evening", "address": "Meet at 7 Rope Walk", "price": 40,
     "length": "2.5 hours", "time_range": "18:00 - 20:30", "galleries": [5, 9, 12, 18, 22],
     "exhibitions": [102, 108, 111, 113],
     "description": "<p>Sculpture, ceramics and the river at sunset.<br>Ends with a drink at the boathouse.</p>"},
]

CATEGORY_POINTS = [
    (901, "Harbour Mural", "Pier 4", (0.0006, -0.0009)),
    (902, "Bronze Gulls", "Quay Street", None),
    (903, "The Net Menders", "Fish Market Square", (-0.0011, 0.0014)),
    (904, "Tide Gauge Sculpture", "Basin Walk", (0.0019, 0.0021)),
    (905, "Painted Steps", "Chapel Steps", (-0.0066, 0.0036)),
    (906, "Lantern Arch", "Lamp Street", (-0.0058, 0.0051)),
    (907, "Weir Wall Mosaic", "Weir Street", (0.0074, 0.0118)),
    (908, "Wind Wheel", "Slipway", (0.0049, 0.0098)),
]


def date_day(day):
    return day


def gallery_records():
    out = []
    for i, (gid, title, area, street, hours, paid, phone, email, web, excerpt) in enumerate(GALLERIES):
        lat0, lng0 = AREA_CENTRES[area]
        dlat, dlng = OFFSETS[i]
        out.append({
            "id": gid, "title": title, "area": area, "address": street,
            "coords": {"lat": round(lat0 + dlat, 4), "lng": round(lng0 + dlng, 4)},
            "opening_hours": hours, "paid": paid, "phone": phone, "email": email, "website": web,
            "excerpt": excerpt,
            "description": "<p>" + excerpt + "</p><p>Open " + hours + ".</p>",
        })
    return out


def artist_records():
    out = []
    for aid, name, gender, born, died, role, excerpt in ARTISTS:
        life = "born " + born[:4] if not died else born[:4] + "-" + died[:4]
        out.append({
            "id": aid, "name": name, "gender": gender, "birthday": born, "deathday": died,
            "role": role, "excerpt": excerpt[:-1] + ", " + life + ".",
            "bio": "<p>" + excerpt + "</p><p>" + name.split()[0] + " is a " + role +
                   " whose work is shown across Harbour City.</p>" if not died else
                   "<p>" + excerpt + "</p><p>" + name.split()[0] + " was a " + role +
                   " (" + life + ").</p>",
        })
    return out


def exhibition_records():
    out = []
    for xid, title, gallery, opens, closes, artists, excerpt in EXHIBITIONS:
        out.append({
            "id": xid, "title": title, "gallery": gallery, "opens": opens, "closes": closes,
            "artists": artists, "excerpt": excerpt, "locked": 1 if "Members'" in title else 0,
            "featured": xid == 101,
            "description": "<p>" + excerpt.replace(" on ", " on <b>", 1).replace(".", "</b>.", 1)
                           if " on " in excerpt else "<p>" + excerpt,
        })
        out[-1]["description"] += "</p>"
    return out


def event_records():
    return [{"id": eid, "title": title, "gallery": gallery, "day": day, "starts": starts,
             "ends": ends, "artists": artists, "excerpt": excerpt,
             "description": "<p>" + excerpt + "</p>"}
            for eid, title, gallery, day, starts, ends, artists, excerpt in EVENTS]


def artwork_records(artists):
    by_id = {a["id"]: a for a in artists}
    out = []
    for index, title in enumerate(TITLES):
        show = EXHIBITIONS[index // 4]
        xid, _, gallery, _, _, show_artists = show[:6]
        artist = show_artists[index % len(show_artists)]
        role = by_id[artist]["role"]
        kind = TYPE_OF[role]
        genre = GENRES[(index * 7 + artist) % len(GENRES)]["id"]
        year = 2025 - (index * 3) % 14 if not by_id[artist]["deathday"] else \
            int(by_id[artist]["deathday"][:4]) - 1 - index % 9
        width = 40 + (index * 13) % 110
        height = 30 + (index * 17) % 100
        aid = 501 + index
        out.append({
            "id": aid, "title": title, "artist": artist, "gallery": gallery, "exhibition": xid,
            "type": kind, "genre": genre, "year": year,
            "uuid": "%016x" % ((aid * 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF),
            "description": "<p>" + MEDIUM_OF[kind] + ", " + str(year) + ", " + str(height) +
                           " × " + str(width) + " cm.</p>",
        })
    # Two exhibitions show a single work, which hides their artworks button.
    for work in out:
        if work["exhibition"] in (111, 128) and work["id"] % 4 != 0:
            work["exhibition"] = None
    return out


ARTHUNT = {
    "title": "Harbour Art Walk", "subtitle": "Seven galleries, one afternoon",
    "opens": -7, "closes": 50, "closing_time": "18:00:00",
    "prize_description": "Find every artwork and win <b>a signed print</b> by Mara Quell.",
    "galleries": [3, 4, 5, 6, 7, 8, 9],
    "exhibitions": [101, 102, 104, 105, 114, 113],
    "artworks": [501, 505, 513, 517, 553, 549, 617],
}

FILTERS = {"genders": ["Female", "Male", "Non-binary"], "types": TYPES, "genres": GENRES}

QUIZZES = {
    "welcome_message": "Welcome",
    "thankyou_message": "Thank you!<br>Your picks shape what you see first.",
    "questions": [
        {"id": 1, "title": "How often do you visit galleries?", "multiple": False,
         "answers": [{"id": 11, "title": "Every week", "image": ""},
                     {"id": 12, "title": "Once a month", "image": ""},
                     {"id": 13, "title": "A few times a year", "image": ""}]},
        {"id": 2, "title": "Which media move you?", "multiple": True,
         "answers": [{"id": 21, "title": "Painting", "image": ""},
                     {"id": 22, "title": "Sculpture", "image": ""},
                     {"id": 23, "title": "Photography", "image": ""},
                     {"id": 24, "title": "Video", "image": ""}]},
        {"id": 3, "title": "Pick the works you like", "multiple": True,
         "answers": [{"id": 31, "title": "Blue Interior", "image": "q31.jpg"},
                     {"id": 32, "title": "Salt Meridian", "image": "q32.jpg"},
                     {"id": 33, "title": "Rust Portrait I", "image": "q33.jpg"},
                     {"id": 34, "title": "Gold Seam Bowl", "image": "q34.jpg"}]},
    ],
}

BUYER_QUESTIONS = {
    "questions": [
        {"id": 1, "title": "Are you buying for <b>yourself</b>?", "multiple": False,
         "answers": [{"id": 11, "title": "Yes, for myself", "image": ""},
                     {"id": 12, "title": "As a gift", "image": ""}]},
        {"id": 2, "title": "Which budget fits you?", "multiple": False,
         "answers": [{"id": 21, "title": "Under $1,000", "image": ""},
                     {"id": 22, "title": "$1,000 - $5,000", "image": ""},
                     {"id": 23, "title": "Above $5,000", "image": ""}]},
        {"id": 3, "title": "Have you bought art <i>before</i>?", "multiple": True,
         "answers": [{"id": 31, "title": "Never", "image": ""},
                     {"id": 32, "title": "Once or twice", "image": ""},
                     {"id": 33, "title": "I collect", "image": ""}]},
    ],
    "follow_ups": {
        "12": [{"id": 101, "title": "Is it for a celebration?", "multiple": False,
                "answers": [{"id": 1011, "title": "Yes", "image": ""},
                            {"id": 1012, "title": "No", "image": ""}]}],
        "23": [{"id": 102, "title": "Would you like a private viewing?", "multiple": False,
                "answers": [{"id": 1021, "title": "Yes, please", "image": ""},
                            {"id": 1022, "title": "Not now", "image": ""}]}],
    },
    "final_message": "<b>Thank you!</b><br>A gallery advisor may contact you.",
}

ABOUT = {
    "image": "curator.jpg", "title": "Hello, I am Elena", "subtitle": "Your curator in Harbour City",
    "description": "<p>Every week I walk the galleries and pick the shows worth your afternoon.</p>",
    "instagram": "https://social.example/elena.curates",
    "facebook": "https://social.example/fb/elena.curates", "twitter": "",
}

# Offsets of the seed's timestamps are days before the start day.
SEED = {
    "users": [
        {"id": 42, "name": "Ann Lee", "email": "ann@example.org", "password": "gallery42",
         "avatar": "u42.jpg", "did_answer": 1, "buyer_questions_answered": 0,
         "liked_exhibits": [101, 104], "liked_artworks": [501], "visited_galleries": [5, 6],
         "hunted_artworks": [501, 505, 513],
         "maps": [{"id": 10, "title": "Weekend picks", "exhibits": [101, 104]},
                  {"id": 11, "title": "sculpture", "exhibits": [102]},
                  {"id": 12, "title": "with Sam", "exhibits": []}],
         "notes": [{"id": 7, "artwork": 501, "note": "Ask about the smaller study of this one.",
                    "days_ago": 3, "time": "14:03:09"},
                   {"id": 8, "artwork": 502, "note": "", "days_ago": 1, "time": "09:12:40"}],
         "inquiries": [{"id": 7, "artwork": None, "message": "Artwork withdrawn", "status": "closed_no",
                        "days_ago": 36, "time": "11:00:00"},
                       {"id": 8, "artwork": 502, "message": "Do you ship abroad?",
                        "status": "contacted", "days_ago": 9, "time": "16:45:12"},
                       {"id": 9, "artwork": 501,
                        "message": "Is this still available, and could you share the price?",
                        "status": "waiting", "days_ago": 2, "time": "10:20:00"}]},
        {"id": 43, "name": "Sam Ortiz", "email": "sam@example.org", "password": "gallery43",
         "avatar": "", "did_answer": 0, "buyer_questions_answered": 0,
         "liked_exhibits": [], "liked_artworks": [], "visited_galleries": [], "hunted_artworks": [],
         "maps": [], "notes": [], "inquiries": []},
    ],
}


def write(name, value):
    path = os.path.join(DATA, name)
    with open(path, "w", encoding="utf-8") as out:
        if isinstance(value, list):
            # One record per line keeps long tables readable and diffs small.
            out.write("[\n")
            out.write(",\n".join(" " + json.dumps(item, ensure_ascii=False) for item in value))
            out.write("\n]\n")
        else:
            json.dump(value, out, ensure_ascii=False, indent=1)
            out.write("\n")


def main():
    artists = artist_records()
    write("areas.json", AREAS)
    write("galleries.json", gallery_records())
    write("artists.json", artists)
    write("exhibitions.json", exhibition_records())
    write("events.json", event_records())
    write("artworks.json", artwork_records(artists))
    write("tours.json", TOURS)
    write("arthunt.json", ARTHUNT)
    write("map-categories.json", [{"id": 0, "title": "Public art", "points": [
        {"id": pid, "title": title, "address": address,
         **({"coords": {"lat": round(40.7465 + off[0], 4), "lng": round(-74.0052 + off[1], 4)}}
            if off else {})} for pid, title, address, off in CATEGORY_POINTS]}])
    write("search-filters.json", FILTERS)
    write("quizzes.json", QUIZZES)
    write("buyer-questions.json", BUYER_QUESTIONS)
    write("about.json", ABOUT)
    write("seed.json", SEED)


if __name__ == "__main__":
    main()
