#!/usr/bin/env python3
"""Writes the game's scene data (assets/scenes, assets/assets) from one
description, so that the many cross-references of the level stay in step.
The JSON it writes is the data the game loads; run this after changing it:

    python3 tools/make_scenes.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

PLAYER_LAYER, ENEMY_LAYER, UI_LAYER, NO_QUERY_LAYER = 9, 8, 5, 2


def obj(id_, name=None, *, pos=None, rot=None, scale=None, tag=None, layer=None, active=None, comps=(), children=()):
    o = {"id": id_, "name": name or id_}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is False:
        o["active"] = False
    if pos:
        o["position"] = list(pos)
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def comp(cls, enabled=True, **fields):
    c = {"class": cls}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def ref(object_id, component):
    return {"object": object_id, "component": component}


def events(*entries):
    return {"entries": [{"target": t, "className": c, "operation": op} for t, c, op in entries]}


def visual(shape, material, shadows="On"):
    return [comp("MeshHolder", primitive=shape), comp("Renderer", sharedMaterials=[material], shadowCasting=shadows)]


# --- UI helpers (screen pixels on an 800 x 600 reference, y up) ---------------------------

def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor[0]), anchorMax=list(anchor[1]), pivot=list(pivot),
                anchoredPosition=list(pos), sizeOffset=list(size))


BOTTOM_LEFT = ((0, 0), (0, 0))
BOTTOM_RIGHT = ((1, 0), (1, 0))
TOP_LEFT = ((0, 1), (0, 1))
TOP_RIGHT = ((1, 1), (1, 1))
CENTRE = ((0.5, 0.5), (0.5, 0.5))
FULL = ((0, 0), (1, 1))


def image(color, raycast=True, **extra):
    return comp("Image", color=color, receivesPointer=raycast, **extra)


def label(text, size=24, color="#FFFFFFFF"):
    return comp("Text", text=text, fontSize=size, color=color, receivesPointer=False, alignment=4)  # centred


def button(id_, text, anchor, pos, size, on_click, color="#33404DDD", active=True):
    return obj(id_, active=active, layer=UI_LAYER, comps=[rect(anchor, pos, size), image(color),
                                                         comp("Button", onClick=events(*on_click))],
               children=[obj(id_ + "Label", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label(text, 20)])])


def panel(id_, title, children=(), active=False, color="#101418E6"):
    return obj(id_, active=active, layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), image(color)],
               children=[obj(id_ + "Title", layer=UI_LAYER, comps=[rect(CENTRE, (0, 150), (600, 60)), label(title, 40)]),
                         *children])


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# --- Shared assets -----------------------------------------------------------------------

def assets():
    def material(name, color):
        return {"class": "Material", "name": name, "fields": {"color": color}}

    def texture(name, color):
        return {"class": "Texture", "name": name, "fields": {"width": 64, "height": 64, "color": color}}

    floats = lambda *names: [{"name": n, "type": "Float"} for n in names]
    bools = lambda *names: [{"name": n, "type": "Bool"} for n in names]
    player_controller = {
        "class": "AnimatorController", "name": "PlayerController", "fields": {
            "parameters": floats("Forward", "Turn", "Jump", "JumpLeg") + bools("Crouch", "OnGround", "FireGun"),
            "states": [{"name": "Grounded", "length": 1}, {"name": "Airborne", "length": 1}],
            "transitions": [
                {"from": "Grounded", "to": "Airborne", "conditions": [{"parameter": "OnGround", "mode": "IsFalse"}]},
                {"from": "Airborne", "to": "Grounded", "conditions": [{"parameter": "OnGround", "mode": "IsTrue"}]}]}}
    zombie_controller = {
        "class": "AnimatorController", "name": "ZombieController", "fields": {
            "parameters": floats("Speed", "MyAttack"),
            "states": [{"name": "Walk", "length": 1.2}, {"name": "Attack", "length": 0.8}],
            "transitions": [
                {"from": "Walk", "to": "Attack", "duration": 0.1,
                 "conditions": [{"parameter": "MyAttack", "mode": "Greater", "threshold": 60}]},
                {"from": "Attack", "to": "Walk", "duration": 0.2,
                 "conditions": [{"parameter": "MyAttack", "mode": "Less", "threshold": 0}]}]}}
    return {"assets": [
        material("Grass", "#4E7A3A"), material("Wall", "#8A8A8A"), material("Crate", "#8B5A2B"),
        material("PlayerSkin", "#2E5FA8"), material("ZombieSkin", "#3F6B3A"), material("MasterSkin", "#8E2C2C"),
        material("Machine", "#303038"), material("BombMetal", "#E0C030"), material("Pickup", "#30C0D0"),
        material("Energy", "#F09020"), material("Blood", "#6A0A0A"), material("Flame", "#FF7A20"),
        texture("RifleIcon", "#C0C0C0"), texture("GrenadeIcon", "#60A040"), texture("PistolIcon", "#A0A0F0"),
        # The sound clips are tools/make_sounds.py's (assets/assets/sounds.json).
        player_controller, zombie_controller,
    ]}


# --- The level (scene 1) -----------------------------------------------------------------

def zombie(id_, group, place1, place2, *, master=False, pos=(0, 0, 0), template=None):
    """A zombie as the groups copy it: trigger volume, animator, target, chaser."""
    behaviour = comp("SpawnMasterZombies", Progress_bar="HealthBar", SpawnPlace=place1, SpawnPlace2=place2,
                     SpawnPlace3=place2, MasterParent=group, Zombie=template or id_, anim=ref(id_, "Animator"),
                     player="Player", Particle="HurtEffect", playerdamage="HurtSound", smoothrortate=2,
                     GameOver="GameOverPanel") if master else \
        comp("FollowPlayer", Progress_bar="HealthBar", SpawnPlace=place1, SpawnPlace2=place2, Parent=group,
             Zombie=template or id_, anim=ref(id_, "Animator"), player="Player", Particle="HurtEffect",
             playerdamage="HurtSound", smoothrortate=2, GameOver="GameOverPanel", adverts="Adverts")
    return obj(id_, "MasterZombie" if master else "Zombie", pos=pos, tag="Master_Enemy" if master else "Enemy",
               layer=ENEMY_LAYER,
               comps=[comp("SphereCollider", isTrigger=True, radius=0.8, center=[0, 0.9, 0]),
                      comp("Animator", controller="ZombieController"),
                      comp("TargetDamage", health=100 if master else 50, Particle=ref(id_ + "Hit", "ParticleSystem"),
                           bloodplane="BloodDecal"),
                      behaviour],
               children=[obj(id_ + "Body", pos=(0, 0.9, 0), scale=(0.7, 1.8, 0.5) if not master else (0.9, 2.2, 0.7),
                             comps=visual("Cube", "MasterSkin" if master else "ZombieSkin")),
                         obj(id_ + "Hit", "Hit", pos=(0, 1.2, 0),
                             comps=[comp("ParticleSystem", playOnCreation=False, duration=0.3, startLifetime=0.4,
                                         startSize=0.3, looping=False)])])


def level():
    world = [
        obj("Sun", rot=(50, -30, 0), comps=[comp("Light", kind="Directional", intensity=1.1)]),
        # A flat height field: queries stay exact over the whole ground.
        obj("Ground", pos=(-60, 0, -60), comps=[comp("TerrainCollider", samplesX=2, samplesZ=2, heights=[0, 0, 0, 0],
                                                     size=[120, 120])],
            children=[obj("GroundSurface", pos=(60, -0.05, 60), scale=(120, 0.1, 120), comps=visual("Cube", "Grass"))]),
    ]
    # Walls round the field; the third-person camera sees through those named "wall".
    for i, (p, s) in enumerate([((0, 2, 60), (120, 4, 1)), ((0, 2, -60), (120, 4, 1)),
                                ((60, 2, 0), (1, 4, 120)), ((-60, 2, 0), (1, 4, 120))]):
        world.append(obj(f"Wall{i}", "wall", pos=p, comps=[comp("BoxCollider", size=list(s))],
                         children=[obj(f"Wall{i}Mesh", scale=s, comps=visual("Cube", "Wall"))]))
    # Cover, off the straight road from the start to the machine.
    for i, p in enumerate([(-6, 0, -22), (7, 0, -8), (-8, 0, 12), (9, 0, 22), (-12, 0, -38), (14, 0, -30)]):
        world.append(obj(f"Crate{i}", "Crate", pos=(p[0], 1, p[2]), comps=[comp("BoxCollider", size=[2, 2, 2])],
                         children=[obj(f"Crate{i}Mesh", scale=(2, 2, 2), comps=visual("Cube", "Crate"))]))

    player = obj("Player", pos=(0, 0, -45), tag="Player", layer=PLAYER_LAYER, comps=[
        comp("CapsuleCollider", radius=0.4, height=1.8, center=[0, 0.9, 0]),
        comp("RigidBody", mass=60, continuousCollision=True),
        comp("Animator", controller="PlayerController"),
        # The extra airborne gravity is a force of (multiplier - 1) x gravity on the 60 kg body: 61 gives
        # it twice gravity in the air, the fall the jump was tuned for.
        comp("CharacterMotor", gravityMultiplier=61, groundLayers=~((1 << NO_QUERY_LAYER) | (1 << PLAYER_LAYER) | (1 << ENEMY_LAYER)) & 0xFFFFFFFF),
        comp("ThirdPersonUserControl"),
        comp("MyScriptMovement", Movejoystick="Joystick", TouchField="TouchField", cam="GunCamera",
             fixedButton="Controls"),
        comp("Inventory", inventory="InventoryPanel", slotHolder="SlotHolder", Rifle=1),
    ], children=[
        obj("PlayerBody", pos=(0, 0.9, 0), comps=visual("Capsule", "PlayerSkin")),
        obj("Head", pos=(0, 1.6, 0)),
        obj("MainCamera", "Main Camera", pos=(0, 2.4, -4.5), tag="MainCamera",
            comps=[comp("Camera", fieldOfView=60, farClip=300),
                   comp("ThirdPersonCameraController", target="Head", Player="Player", touch="TouchField"),
                   comp("CameraSeethroughwall")]),
        obj("GunCamera", pos=(0.3, 1.5, 0.3), comps=[comp("Camera", enabled=False, fieldOfView=40)]),
        # The touch pad reads every finger, the joystick's too, and sets its
        # camera's whole rotation: it aims a look camera of its own, so that the
        # view (turned by the look-at) and the gun camera (turned by the touch
        # field) stay as the other controls leave them.
        obj("PadCamera", pos=(0, 1.6, 0), comps=[comp("Camera", enabled=False, fieldOfView=60),
                                                  comp("TochPad", cam="PadCamera")]),
        obj("WeaponHolder", pos=(0.35, 1.2, 0.4), comps=[comp("Switching_Gun", slot=ref("Player", "Inventory"))],
            children=[obj(f"Weapon{i}", n, active=(i == 0), scale=(0.1, 0.1, 0.6), comps=visual("Cube", "Machine"))
                      for i, n in enumerate(["Rifle", "Pistol", "Grenade", "Knife"])]),
        obj("Gun", comps=[comp("Shooting_Script", gun="GunCamera", anim=ref("Player", "Animator"),
                               audioSource="GunSound", cam="MainCamera", healthBar="MasterBar")]),
        obj("GunSound", comps=[comp("AudioSource", clip="Shot", playOnCreation=False)]),
        obj("HurtSound", comps=[comp("AudioSource", clip="Hurt", playOnCreation=False)]),
        obj("ScopeControl", comps=[comp("ScopeCameraZoom", scopewindow="ScopeWindow", gun="WeaponHolder")]),
    ])
    world.append(player)

    # Zombie templates live under an inactive holder: they never run themselves.
    templates = obj("Templates", active=False, children=[
        zombie("ZombieA", "GroupA", "SpawnA1", "SpawnA2"),
        zombie("ZombieB", "GroupB", "SpawnB1", "SpawnB2"),
        zombie("MasterTemplate", "MasterGroup", "SpawnM1", "SpawnM1", master=True),
        obj("BloodDecal", scale=(0.8, 0.02, 0.8), comps=visual("Cube", "Blood", "Off")),
        obj("BombGlow", comps=[comp("ParticleSystem", looping=True, playOnCreation=True, startSize=0.4)]),
    ])
    world.append(templates)
    for g, x in (("A", -20), ("B", 20)):
        world.append(obj("Group" + g, f"ZombieGroup{g}", pos=(x, 0, 0), children=[
            zombie(f"Zombie{g}0", "Group" + g, f"Spawn{g}1", f"Spawn{g}2", pos=(0, 0, 2), template="Zombie" + g)]))
        world.append(obj(f"Spawn{g}1", pos=(x - 2, 0, 4)))
        world.append(obj(f"Spawn{g}2", pos=(x + 2, 0, 4)))
    world.append(obj("MasterGroup", pos=(12, 0, 32), children=[
        zombie("Master0", "MasterGroup", "SpawnM1", "SpawnM1", master=True, template="MasterTemplate")]))
    world.append(obj("SpawnM1", pos=(14, 0, 36)))
    world.append(obj("MasterBar", pos=(12, 3.2, 32), scale=(1, 0.1, 0.1), comps=visual("Cube", "MasterSkin", "Off")))

    # Pick-ups along the road: the player brushes past them.
    def item(id_, name, pos, icon):
        return obj(id_, name, pos=pos, comps=[comp("BoxCollider", size=[0.4, 0.4, 0.4], center=[0, 0.2, 0]),
                                               comp("item", icon=icon)],
                   children=[obj(id_ + "Mesh", pos=(0, 0.2, 0), scale=(0.4, 0.4, 0.4), comps=visual("Cube", "Pickup"))])
    world += [item("RifleWorld", "Rifle_World", (0.55, 0, -34), "RifleIcon"),
              item("Grenade1", "HandGrenade", (-0.55, 0, -26), "GrenadeIcon"),
              item("Grenade2", "HandGrenade", (0.55, 0, -16), "GrenadeIcon")]
    for i, p in enumerate([(0, 0, -30), (0, 0, 8)]):
        world.append(obj(f"Energy{i}", "Energy", pos=p, comps=[
            comp("SphereCollider", isTrigger=True, radius=0.7, center=[0, 0.7, 0]),
            comp("IncreasePower", followPlayer=ref("ZombieA", "FollowPlayer"))],
            children=[obj(f"Energy{i}Mesh", pos=(0, 0.7, 0), scale=(0.4, 0.4, 0.4), comps=visual("Sphere", "Energy"))]))

    # The bomb, the machine and what the blast hides or shows.
    world.append(obj("BombPickup", pos=(0, 0, 0), comps=[
        comp("BoxCollider", size=[0.8, 0.8, 0.8], center=[0, 0.5, 0]),
        comp("GunRotate", Particle="BombGlow", GunBody="BombBody0", GunBody1="BombBody1", GunBody2="BombBody2")],
        children=[obj(f"BombBody{i}", pos=(0, 0.3 + 0.2 * i, 0), scale=(0.5 - 0.1 * i, 0.2, 0.5 - 0.1 * i),
                      comps=visual("Cube", "BombMetal")) for i in range(3)]))
    world.append(obj("SpawnMachine", pos=(0, 0, 44), comps=[comp("BoxCollider", size=[6, 5, 4], center=[0, 2.5, 0])],
                     children=[obj("MachineMesh", pos=(0, 2.5, 0), scale=(6, 5, 4), comps=visual("Cube", "Machine"))]))
    world.append(obj("SpawnPoint", pos=(0, 0, 40), children=[
        obj("SpawnPointMesh", pos=(0, 0.05, 0), scale=(3, 0.1, 3), comps=visual("Cylinder", "MasterSkin"))]))
    world.append(obj("BombSign", pos=(0, 6, 44), scale=(0.5, 0.5, 0.5), comps=visual("Sphere", "BombMetal")))
    world.append(obj("BombClone", pos=(1.5, 0.3, 41), scale=(0.4, 0.4, 0.4), comps=visual("Cube", "BombMetal")))
    world.append(obj("Explosion", pos=(0, 2, 44), active=False, comps=[
        comp("ParticleSystem", looping=False, playOnCreation=True, duration=2, startLifetime=1.5, startSize=3),
        comp("Light", kind="Point", color="#FF8030", intensity=3, range=20)]))
    world.append(obj("MachineZone", pos=(0, 1.5, 38), comps=[
        comp("BoxCollider", isTrigger=True, size=[14, 3, 10]), comp("BombShowTrigger", bomb="BombButton")]))
    world.append(obj("DangerZone", pos=(0, 1.5, 30), comps=[
        comp("BoxCollider", isTrigger=True, size=[30, 3, 8]),
        comp("DangerWarning", slot=[ref(f"Slot{i}", "Slots") for i in range(4)])]))
    world.append(obj("Objective", comps=[
        comp("Blast", ForBomb="BombPickup", Explosion="Explosion", bombsign="BombSign", Warning="WarningPanel",
             BombClone="BombClone", Spwanpoint="SpawnPoint", Spwanmachine="SpawnMachine", parent="BombButton",
             WinScreen="WinPanel", adverts="Adverts")]))
    # The full-screen advert that game over and the win show.
    world.append(obj("Adverts", comps=[comp("FullScreenAdvert")]))
    world.append(obj("BombHint", pos=(0, 3, 0), active=False, scale=(0.3, 3, 0.3), comps=visual("Cylinder", "BombMetal")))
    world.append(obj("BombTimer", comps=[comp("TimerForActiveBomb", Bomb="BombHint")]))
    world.append(obj("BoxSpot", pos=(-20, 0.5, -40)))
    world.append(obj("BoxBurst", pos=(-20, 0.5, -40), comps=[comp("ParticleSystem", playOnCreation=False, startSize=0.6)]))
    world.append(obj("BoxSound", comps=[comp("AudioSource", clip="Burst", playOnCreation=False)]))
    world.append(obj("BoxEffect", comps=[comp("destroy_Box", particle="BoxBurst", audiosur="BoxSound",
                                              gameobj="BoxSpot")]))
    world.append(obj("EnemyBar", comps=[comp("GameHandlerEnemybar")]))

    ui = obj("Canvas", layer=UI_LAYER, comps=[comp("Canvas", sortOrder=0, referenceSize=[800, 600])], children=[
        # The touch field first: everything after it draws, and takes presses, on top.
        obj("TouchField", layer=UI_LAYER, comps=[rect(((0.5, 0), (1, 1)), (0, 0), (0, 0)),
                                                  image("#FFFFFF08"), comp("FixedTouchField")]),
        obj("Joystick", layer=UI_LAYER, comps=[control_rect("Joystick"), image("#FFFFFF30"),
                                                comp("Joystick", handle=ref("JoystickHandle", "UiRect"))],
            children=[obj("JoystickHandle", layer=UI_LAYER, comps=[rect(CENTRE, (0, 0), (80, 80)),
                                                                   image("#FFFFFF80", raycast=False)])]),
        obj("HealthBarBack", layer=UI_LAYER, comps=[control_rect("HealthBarBack"), image("#00000080", False)],
            children=[obj("HealthBar", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)),
                                                              image("#30D040FF", False, type=1, fillMethod=0)])]),
        obj("HurtEffect", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), comp("UiParticlePlayer", duration=0.3)]),
        obj("Controls", comps=[comp("FixedButton")]),
        button("FireButton", "FIRE", BOTTOM_RIGHT, (-80, 90), (110, 110), [("Gun", "Shooting_Script", "Fire")],
               color="#A03030DD"),
        obj("JumpButton", layer=UI_LAYER, comps=[rect(BOTTOM_RIGHT, (-200, 60), (80, 80)), image("#33404DDD"),
            comp("PointerTrigger", onPointerDown=events(("Controls", "FixedButton", "OnDown")),
                 onPointerUp=events(("Controls", "FixedButton", "OnUp")))],
            children=[obj("JumpLabel", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label("JUMP", 18)])]),
        obj("CrouchButton", layer=UI_LAYER, comps=[rect(BOTTOM_RIGHT, (-200, 150), (80, 60)), image("#33404DDD"),
            comp("PointerTrigger", onPointerDown=events(("Controls", "FixedButton", "OnDownCrouch")))],
            children=[obj("CrouchLabel", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label("CROUCH", 16)])]),
        button("ScopeButton", "SCOPE", BOTTOM_RIGHT, (-80, 200), (90, 60), [("ScopeControl", "ScopeCameraZoom", "Scope")]),
        button("BagButton", "BAG", TOP_RIGHT, (-60, -40), (90, 50), [("Player", "Inventory", "BagIcon")]),
        button("SwitchButton", "SWITCH", TOP_RIGHT, (-160, -40), (90, 50),
               [("WeaponHolder", "Switching_Gun", "Switching")]),
        button("BombButton", "BOMB", BOTTOM_RIGHT, (-310, 90), (100, 100),
               [("Objective", "Blast", "BombIconDetect")], color="#D0A020DD", active=False),
        obj("ScopeWindow", layer=UI_LAYER, active=False,
            comps=[rect(FULL, (0, 0), (0, 0)), image("#000000A0", raycast=False)]),
        obj("InventoryPanel", layer=UI_LAYER, active=False, comps=[control_rect("InventoryPanel"), image("#101418C0")],
            children=[obj("SlotHolder", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0))], children=[
                obj(f"Slot{i}", layer=UI_LAYER, comps=[
                    rect(((0, 0.5), (0, 0.5)), (55 + 100 * i, 0), (80, 80)), comp("RawImage"),
                    comp("Slots", weaponManager="WeaponHolder"),
                    comp("Button", onClick=events((f"Slot{i}", "Slots", "ChangeWeapon")))])
                for i in range(4)])]),
        button("DownButton", "DOWN", BOTTOM_RIGHT, (-300, 210), (70, 50), [("StanceControl", "UpDown", "Downplayer")]),
        button("UpButton", "UP", BOTTOM_RIGHT, (-300, 270), (70, 50), [("StanceControl", "UpDown", "Upplayer")]),
        panel("WarningPanel", "Find the bomb first", [
            button("WarningOk", "OK", CENTRE, (0, -80), (160, 60), [("LevelMenu", "EnableWindow", "WarningPopUP")])]),
        panel("GameOverPanel", "GAME OVER", [
            button("GameOverMenu", "MENU", CENTRE, (0, -60), (200, 60), [("LevelMenu", "Exit", "QuitButton")])]),
        panel("WinPanel", "YOU WIN", [
            button("WinMenu", "MENU", CENTRE, (0, -60), (200, 60), [("LevelMenu", "EnableWindow", "Menu")])]),
        # The pause button and its panel, last so that the panel covers every control.
        button("PauseButton", "PAUSE", TOP_RIGHT, (-260, -35), (80, 40),
               [("PauseControl", "EnableWindow", "Setting"), ("PauseControl", "TimeScaleControl", "Pause")]),
        panel("PausePanel", "PAUSED", [
            button("ResumeButton", "RESUME", CENTRE, (0, 20), (260, 60),
                   [("PauseControl", "EnableWindow", "Backbutton"), ("PauseControl", "TimeScaleControl", "Resume")],
                   color="#2F8F46EE"),
            button("PauseMenuButton", "BACK TO MENU", CENTRE, (0, -60), (260, 60),
                   [("PauseControl", "TimeScaleControl", "Resume"), ("LevelMenu", "EnableWindow", "Menu")])]),
    ])
    # The controls go before the player: their per-frame steps then run first,
    # so the turn reads this frame's drag on the touch field, not the last one.
    world.insert(world.index(player), ui)
    world.append(obj("LevelMenu", comps=[comp("EnableWindow", Warning="WarningPanel"), comp("Exit")]))
    world.append(obj("StanceControl", comps=[comp("UpDown", cam="PlayerBody")]))
    world.append(obj("PauseControl", comps=[comp("EnableWindow", settingPanel="PausePanel"), comp("TimeScaleControl")]))
    world.append(obj("SavedLayout", comps=[comp("MyPosition", Beg="BagButton", Fire="FireButton", Down="DownButton",
                                                Up="UpButton", Scope="ScopeButton", Healthbar="HealthBarBack",
                                                Joystick="Joystick", Inventory="InventoryPanel")]))
    return {"objects": world}


# --- The controls the layout window copies, where the level puts them ---------------------

CONTROLS = [  # (layout slot name, level object, anchor, position, size, colour)
    ("Beg", "BagButton", TOP_RIGHT, (-60, -40), (90, 50), "#33404DDD"),
    ("Fire", "FireButton", BOTTOM_RIGHT, (-80, 90), (110, 110), "#A03030DD"),
    ("Down", "DownButton", BOTTOM_RIGHT, (-300, 210), (70, 50), "#33404DDD"),
    ("Up", "UpButton", BOTTOM_RIGHT, (-300, 270), (70, 50), "#33404DDD"),
    ("Scope", "ScopeButton", BOTTOM_RIGHT, (-80, 200), (90, 60), "#33404DDD"),
    ("Bomb", "BombButton", BOTTOM_RIGHT, (-310, 90), (100, 100), "#D0A020DD"),
    ("Healthbar", "HealthBarBack", TOP_LEFT, (170, -30), (300, 24), "#00000080"),
    ("Joystick", "Joystick", BOTTOM_LEFT, (130, 130), (200, 200), "#FFFFFF30"),
    ("Inventory", "InventoryPanel", TOP_RIGHT, (-250, -120), (420, 100), "#101418C0"),
]


def control_rect(level_name):
    for _, name, anchor, pos, size, _ in CONTROLS:
        if name == level_name:
            return rect(anchor, pos, size)
    raise KeyError(level_name)


# --- The main menu (scene 0) -------------------------------------------------------------

def menu():
    layout_ids = {slot: "Layout" + slot for slot, *_ in CONTROLS}
    copies = []
    for slot, _, anchor, pos, size, color in CONTROLS:
        id_ = layout_ids[slot]
        copies.append(obj(id_, layer=UI_LAYER, comps=[
            rect(anchor, pos, size), image(color),
            comp("dragable_UI", drag=False, **{s: layout_ids[s] for s in layout_ids}),
            comp("PointerTrigger", onPointerDown=events((id_, "dragable_UI", "OnButtonDown")),
                 onPointerUp=events((id_, "dragable_UI", "OnButtonUp")))],
            children=[obj(id_ + "Label", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label(slot.upper(), 14)])]))

    def tab(id_, text, x, panel_id):
        return obj(id_, layer=UI_LAYER, comps=[
            rect(CENTRE, (x, 120), (180, 50)), image("#33404DDD"),
            comp("SettingBtnOnNdOff", button=id_, MyPanel=panel_id, controlpanel="ControlsPanel",
                 mycolor="#E0A030FF", preColor="#33404DDD"),
            comp("Button", onClick=events((id_, "SettingBtnOnNdOff", "ControlButtonCheck"),
                                          (id_, "SettingBtnOnNdOff", "pressed")))],
            children=[obj(id_ + "Label", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label(text, 18)])])

    ui = obj("MenuCanvas", layer=UI_LAYER, comps=[comp("Canvas", sortOrder=0, referenceSize=[800, 600])], children=[
        obj("MenuBackground", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), image("#1B2430FF", raycast=False)]),
        obj("MenuTitle", layer=UI_LAYER, comps=[rect(CENTRE, (0, 190), (700, 80)), label("ZOMBIE STRIKE", 56)]),
        button("PlayButton", "PLAY", CENTRE, (0, 40), (260, 70), [("MenuController", "EnableWindow", "Play")],
               color="#2F8F46EE"),
        button("SettingsButton", "SETTINGS", CENTRE, (0, -50), (260, 60), [("MenuController", "EnableWindow", "Setting")]),
        button("ExitButton", "EXIT", CENTRE, (0, -130), (260, 60), [("MenuController", "Exit", "ExitButton")]),
        obj("WarningPopup", layer=UI_LAYER, comps=[rect(((0.5, 1), (0.5, 1)), (0, -40), (520, 50)), image("#603020E0")],
            children=[obj("WarningText", layer=UI_LAYER, comps=[rect(FULL, (-40, 0), (-80, 0)),
                                                                label("Zombies ahead: keep your health bar up", 16)]),
                      button("WarningOk", "OK", ((1, 0.5), (1, 0.5)), (-35, 0), (60, 40),
                             [("MenuController", "EnableWindow", "WarningPopUP")])]),
        panel("SettingsPanel", "SETTINGS", [
            tab("SoundTab", "SOUND", -100, "SoundPanel"),
            tab("ControlsTab", "CONTROLS", 100, "ControlsPanel"),
            obj("SoundPanel", layer=UI_LAYER, active=False, comps=[rect(CENTRE, (0, -20), (500, 180)), image("#202830E0")],
                children=[obj("SoundText", layer=UI_LAYER, comps=[rect(FULL, (0, 0), (0, 0)), label("Sound: on", 20)])]),
            obj("ControlsPanel", layer=UI_LAYER, active=False, comps=[rect(CENTRE, (0, -20), (500, 180)),
                                                                      image("#202830E0")],
                children=[button("CustomizeButton", "MOVE CONTROLS", CENTRE, (0, 0), (260, 60),
                                 [("MenuController", "EnableWindow", "custom")])]),
            button("SettingsBack", "BACK", ((0.5, 0), (0.5, 0)), (0, 60), (200, 60),
                   [("MenuController", "EnableWindow", "Backbutton")]),
        ]),
        panel("LayoutWindow", "DRAG THE CONTROLS, THEN SAVE", [
            *copies,
            button("SaveButton", "SAVE", CENTRE, (-110, -200), (180, 60), [("LayoutFire", "dragable_UI", "SaveButtonCheck")],
                   color="#2F8F46EE"),
            button("LayoutBack", "BACK", CENTRE, (110, -200), (180, 60), [("MenuController", "EnableWindow", "SettingBack")]),
        ], color="#0C1016F0"),
        panel("ExitPopup", "QUIT THE GAME?", [
            button("YesButton", "YES", CENTRE, (-110, -40), (180, 60), [("MenuController", "Exit", "YesButton")]),
            button("CancelButton", "CANCEL", CENTRE, (110, -40), (180, 60), [("MenuController", "Exit", "CancleButton")]),
        ]),
    ])
    controller = obj("MenuController", comps=[
        comp("EnableWindow", settingPanel="SettingsPanel", Warning="WarningPopup", Canvaswin="LayoutWindow"),
        comp("Exit", Exitpopup="ExitPopup", Canvas="MenuCanvas")])
    camera = obj("MenuCamera", tag="MainCamera", pos=(0, 1, -10), comps=[comp("Camera")])
    return {"objects": [camera, ui, controller]}


def main():
    write("assets/game.json", assets())
    write("scenes/menu.json", menu())
    write("scenes/level.json", level())
    write("project.json", {"layers": {str(ENEMY_LAYER): "Enemy", str(PLAYER_LAYER): "Player"},
                           "scenes": [{"name": "Menu", "file": "scenes/menu.json"},
                                      {"name": "Scene", "file": "scenes/level.json"}]})


if __name__ == "__main__":
    main()
