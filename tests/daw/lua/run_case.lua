-- Runs one real-host case in ardour7-lua: the steps of the case file named by
-- the first argument, on one session. What it reads is printed as lines
-- "korvane <key> <value>" for the test to check; the last line is
-- "korvane done" only when every step ran.

local case = dofile (arg[1])

local function report (key, value)
	print ("korvane " .. key .. " " .. tostring (value))
end

local trackName = "Korvane"
local generator, plugin

local function startEngine ()
	-- The dummy backend is hidden unless asked for.
	ARDOUR.config ():set_hide_dummy_backend (false)
	assert (AudioEngine:set_backend ("None (Dummy)", "", ""), "the dummy audio backend is missing")
end

-- Listing plug-ins before a session exists, or inserting one that was never
-- scanned, brings the tool down: look the plug-in up once a session is open.
local function scannedPlugin ()
	for info in ARDOUR.LuaAPI.list_plugins ():iter () do
		if info.type == ARDOUR.PluginType.VST3 and info.name == case.plugin_name then
			return info
		end
	end
	error ("the session does not list the VST3 plug-in " .. case.plugin_name)
end

local function insert (track, processor, position)
	assert (not processor:isnil (), "a processor could not be made")
	assert (track:add_processor_by_index (processor, position, nil, true) == 0, "a processor could not be added")
end

local function createSession ()
	assert (create_session (case.session_folder, case.session_name, case.sample_rate), "the session was not created")
	local info = scannedPlugin ()
	report ("plugin-name", info.name)
	report ("plugin-maker", info.creator)

	local tracks = Session:new_audio_track (2, 2, nil, 1, trackName, ARDOUR.PresentationInfo.max_order,
	                                        ARDOUR.TrackMode.Normal, true)
	assert (tracks:size () == 1, "the track was not made")
	local track = tracks:front ()
	generator = ARDOUR.LuaAPI.new_luaproc (Session, "Korvane Test Signal")
	insert (track, generator, 0)
	plugin = ARDOUR.LuaAPI.new_plugin (Session, info.unique_id, ARDOUR.PluginType.VST3, "")
	insert (track, plugin, 1)
end

local function loadSession ()
	assert (load_session (case.session_folder, case.session_name), "the session was not loaded")
	local track = Session:route_by_name (trackName)
	assert (not track:isnil (), "the reopened session has no track " .. trackName)
	generator = track:nth_plugin (0)
	plugin = track:nth_plugin (1)
	assert (not plugin:isnil () and plugin:name () == case.plugin_name, "the reopened track lost the plug-in")
end

local function insertOf (processor)
	return processor:to_insert ()
end

-- Parameter and latency changes reach Ardour asynchronously: let it run a while.
local function settle ()
	for _ = 1, 3 do
		ARDOUR.LuaAPI.wait_for_process_callback (8, 1000)
		ARDOUR.LuaAPI.usleep (50000)
	end
end

local function latency ()
	return insertOf (plugin):signal_latency ()
end

local steps = {}

function steps.parameters ()
	local hosted = insertOf (plugin):plugin (0)
	report ("parameter-count", hosted:parameter_count ())
	for i = 0, hosted:parameter_count () - 1 do
		report ("parameter-name", i .. " " .. hosted:parameter_label (i))
	end
end

function steps.set (index, value)
	assert (ARDOUR.LuaAPI.set_processor_param (plugin, index, value), "parameter " .. index .. " was not set")
end

function steps.read (index)
	local value, ok = ARDOUR.LuaAPI.get_plugin_insert_param (insertOf (plugin), index)
	assert (ok[3], "parameter " .. index .. " cannot be read")
	report ("value", index .. " " .. string.format ("%.9g", value))
end

-- Reads the latency once Ardour has it, waiting up to ten seconds on a busy
-- machine for the figure the test expects; what is read is reported either way.
function steps.latency (expected)
	settle ()
	local started = ARDOUR.LuaAPI.monotonic_time ()
	while latency () ~= expected and ARDOUR.LuaAPI.monotonic_time () - started < 10000000 do
		settle ()
	end
	report ("latency", latency ())
end

function steps.deactivate ()
	plugin:deactivate ()
end

function steps.activate ()
	plugin:activate ()
end

-- Ardour's own bypass, which for a VST3 plug-in sets its bypass parameter.
function steps.host_bypass (bypassed)
	insertOf (plugin):enable (not bypassed)
	report ("enabled", insertOf (plugin):enabled ())
end

function steps.signal (kind, frequency, level)
	ARDOUR.LuaAPI.set_processor_param (generator, 0, kind)
	ARDOUR.LuaAPI.set_processor_param (generator, 1, frequency)
	ARDOUR.LuaAPI.set_processor_param (generator, 2, level)
end

function steps.export (name, samples)
	settle ()
	local export = Session:simple_export ()
	assert (export:set_preset (case.export_preset), "the export preset is missing")
	export:set_folder (case.export_folder)
	export:set_name (name)
	export:set_range (0, samples)
	assert (export:run_export (), "the export of " .. name .. " failed")
	report ("exported", name)
end

function steps.save ()
	assert (Session:save_state ("", false, false, false, false, false) == 0, "the session was not saved")
	report ("saved", case.session_name)
end

startEngine ()
if case.open == "create" then
	createSession ()
else
	-- Loading again in the same process hangs or crashes: every reopen is a fresh process.
	loadSession ()
end

for _, step in ipairs (case.steps) do
	local action = steps[step[1]]
	assert (action, "unknown step " .. tostring (step[1]))
	action (table.unpack (step, 2))
end

report ("done", "")
